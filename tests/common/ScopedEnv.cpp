// An environment variable set for as long as an object lives.
#include "tests/common/ScopedEnv.h"

#include <QtGlobal>

namespace testenv {

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
    if (qEnvironmentVariableIsSet(name)) {
        before_ = qgetenv(name);
    }
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (before_) {
        qputenv(name_, *before_);
    } else {
        qunsetenv(name_);
    }
}

} // namespace testenv
