// app/profile/avatar_file.h: the picked profile picture, read for its upload. A file above the
// server's limit for profile pictures is refused by its size on disk, before a byte of it is
// read, so a huge file neither fills memory nor travels to be refused there.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace brevadine::app {

inline constexpr qint64 kMaxAvatarFileBytes = 2 * 1024 * 1024;   // the local server's kMaxAvatarBytes

class AvatarFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Empty when the file may be uploaded, else why not ("The picture is larger than 2 MB.").
[[nodiscard]] QString avatarFileRefusal(const QString &path);
// The file's bytes; AvatarFileError with the refusal's text, or when it cannot be read or grew
// past the limit meanwhile.
[[nodiscard]] QByteArray readAvatarFile(const QString &path);

} // namespace brevadine::app
