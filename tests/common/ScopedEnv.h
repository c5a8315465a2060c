// An environment variable set for as long as an object lives, then put back as it was: ctest sets
// some (the build tree's picture helper) that every later case of the test still needs.
#pragma once

#include <QByteArray>

#include <optional>

namespace testenv {

class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> before_;
};

} // namespace testenv
