// An environment variable set for as long as an object lives, then put back as it was: ctest sets
// some (the build tree's picture helper) that every later case of the test still needs.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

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

// The picture helper the game runs, set for as long as the object lives.
class HelperOverride {
  public:
    explicit HelperOverride(const QString& path)
        : set_("TESSAROLL_PICTURE_HELPER", QFile::encodeName(path)) {}

  private:
    ScopedEnv set_;
};

} // namespace testenv
