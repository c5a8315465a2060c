// A file no one but root may read (mode 000) in a fresh folder anyone may search (0755), so that a
// check made as nobody is denied the file itself, not the way to it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace testenv {

class UnreadableFile {
  public:
    UnreadableFile(const QString& name, const QByteArray& bytes);

    // Empty when the file was made as promised, else what went wrong.
    const std::string& Error() const { return error_; }
    const QString& Path() const { return path_; }

    // Empty when path can be reached (its folders searched) by the caller, else why not: a denial
    // met on the way would read the same as the file's own.
    static std::string Reachable(const QString& path);

  private:
    QTemporaryDir dir_;
    QString path_;
    std::string error_;
};

} // namespace testenv
