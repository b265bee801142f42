/*
 * Copies a file through a temporary sibling, expanding it on the way when it starts with an SZDD
 * signature. ExpandFile opens both descriptors and picks CopyPlain or Expand; Expand lets
 * libmspack work on those descriptors through the callbacks in DescriptorSystem. The callbacks
 * gather output in Handle::pending, so a Flush must follow the last write. The destination name is
 * touched only by the final rename, after data, permissions and close have all succeeded.
 */
#include "lzexpand.h"

#include <mspack.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace inst {

namespace {

// libmspack passes its "file names" straight to our system's open(), so we hand it
// descriptors we opened ourselves and count what it writes.
struct Handle {
    // Borrowed, not owned: the Fd objects in ExpandFile close the descriptors.
    int fd = -1;
    long long written = 0;
    // libmspack hands the expanded data over a byte at a time: it is gathered here and
    // written in blocks.
    std::string pending;
};

constexpr std::size_t WriteBlock = 65536;

// A write may take only part of the data, so the loop goes on from where it stopped; an
// interrupted call is repeated.
bool WriteAll(int fd, const char *data, std::size_t left)
{
    while (left > 0) {
        const ssize_t put = ::write(fd, data, left);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        left -= static_cast<std::size_t>(put);
    }
    return true;
}

// The buffer is emptied even when the write fails, so a false result must end the copy.
bool Flush(Handle &handle)
{
    const bool ok = WriteAll(handle.fd, handle.pending.data(), handle.pending.size());
    handle.pending.clear();
    return ok;
}

// The "name" is really the address of a Handle, cast by Expand, and it goes straight back as the
// file. Nothing is opened here, which is why SysClose has nothing to do.
mspack_file *SysOpen(mspack_system *, const char *filename, int)
{
    return reinterpret_cast<mspack_file *>(const_cast<char *>(filename));
}

void SysClose(mspack_file *) {}

int SysRead(mspack_file *file, void *buffer, int bytes)
{
    auto *handle = reinterpret_cast<Handle *>(file);
    ssize_t got;
    do {
        got = ::read(handle->fd, buffer, static_cast<size_t>(bytes));
    } while (got < 0 && errno == EINTR);
    // Keeps the meaning of read: 0 at the end of the file, -1 on an error.
    return static_cast<int>(got);
}

int SysWrite(mspack_file *file, void *buffer, int bytes)
{
    auto *handle = reinterpret_cast<Handle *>(file);
    if (bytes < 0)
        return -1;
    handle->pending.append(static_cast<const char *>(buffer), static_cast<std::size_t>(bytes));
    if (handle->pending.size() >= WriteBlock && !Flush(*handle))
        return -1;
    // Counts bytes accepted, which may still be waiting in pending. The total matches what is on
    // disk only after a successful Flush.
    handle->written += bytes;
    return bytes;
}

int SysSeek(mspack_file *file, off_t offset, int mode)
{
    auto *handle = reinterpret_cast<Handle *>(file);
    // Waiting bytes belong at the old position, so they must go out before the offset moves.
    if (!Flush(*handle))
        return -1;
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                     : mode == MSPACK_SYS_SEEK_CUR   ? SEEK_CUR
                                                     : SEEK_END;
    return ::lseek(handle->fd, offset, whence) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file *file)
{
    auto *handle = reinterpret_cast<Handle *>(file);
    // The descriptor lags behind by what is still pending: 65536 bytes written and 10 waiting give
    // 65546.
    return ::lseek(handle->fd, 0, SEEK_CUR) + static_cast<off_t>(handle->pending.size());
}

void SysMessage(mspack_file *, const char *, ...) {}

void *SysAlloc(mspack_system *, size_t bytes)
{
    return std::malloc(bytes);
}

void SysFree(void *buffer)
{
    std::free(buffer);
}

void SysCopy(void *source, void *destination, size_t bytes)
{
    std::memmove(destination, source, bytes);
}

// The entries are matched by position to the callbacks that mspack_system declares, so their order
// must not change.
mspack_system DescriptorSystem = {SysOpen, SysClose, SysRead,  SysWrite, SysSeek, SysTell,
                                  SysMessage, SysAlloc, SysFree, SysCopy, nullptr};

// "SZDD" 88 F0 27 33, and the QBasic variant "SZ " 88 F0 27 33 D1.
bool HasSignature(const unsigned char *head, ssize_t size)
{
    static const unsigned char normal[8] = {'S', 'Z', 'D', 'D', 0x88, 0xf0, 0x27, 0x33};
    static const unsigned char qbasic[8] = {'S', 'Z', ' ', 0x88, 0xf0, 0x27, 0x33, 0xd1};
    // The size is tested first because a short or failed read (-1) leaves part or all of head
    // unset.
    return size >= 8 && (std::memcmp(head, normal, 8) == 0 || std::memcmp(head, qbasic, 8) == 0);
}

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct SzddDecompressor {
    msszdd_decompressor *d = mspack_create_szdd_decompressor(&DescriptorSystem);
    ~SzddDecompressor()
    {
        if (d)
            mspack_destroy_szdd_decompressor(d);
    }
};

mode_t CurrentUmask()
{
    // The mask can be read only by setting another one, so the next call must put it back at once.
    // It applies to the whole process.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

bool CopyPlain(int from, int to)
{
    char buffer[65536];
    Handle out{to, 0, {}};
    while (true) {
        ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(out.fd, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

// Expands an SZDD stream. libmspack reports success for a truncated file, so the bytes
// written are held against the length in the header.
CopyOutcome Expand(int from, int to)
{
    SzddDecompressor szdd;
    if (!szdd.d)
        return CopyOutcome::WriteFailed;
    Handle in{from, 0, {}};
    Handle out{to, 0, {}};
    msszddd_header *header = szdd.d->open(szdd.d, reinterpret_cast<const char *>(&in));
    if (!header)
        return CopyOutcome::Damaged;
    int error = szdd.d->extract(szdd.d, header, reinterpret_cast<const char *>(&out));
    // The last block is usually smaller than WriteBlock and still pending, so it is written here
    // before the result is judged.
    if (error == MSPACK_ERR_OK && !Flush(out))
        error = MSPACK_ERR_WRITE;
    // Read before close, which frees the header.
    const long long expected = header->length;
    szdd.d->close(szdd.d, header);
    if (error == MSPACK_ERR_WRITE)
        return CopyOutcome::WriteFailed;
    // If the header states 1000 bytes and the stream ends after 600, the library may still report
    // success; the comparison makes it Damaged.
    if (error != MSPACK_ERR_OK || out.written != expected)
        return CopyOutcome::Damaged;
    return CopyOutcome::Copied;
}

} // namespace

bool IsCompressed(const std::string &path)
{
    Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        return false;
    unsigned char head[8];
    return HasSignature(head, ::read(file.fd, head, sizeof head));
}

CopyOutcome ExpandFile(const std::string &source, const std::string &destination)
{
    // O_NONBLOCK so that a FIFO named as a source cannot hang the installer.
    Fd from{::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    struct stat info;
    // The check is made on the open descriptor, so it describes the very file that will be read.
    // Directories and devices are refused.
    if (from.fd < 0 || ::fstat(from.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return CopyOutcome::SourceUnreadable;
    ::fcntl(from.fd, F_SETFL, 0);

    unsigned char head[8];
    const ssize_t headSize = ::read(from.fd, head, sizeof head);
    // Reading the signature moved the offset by up to 8 bytes; both ways of copying need to start
    // at the first byte.
    if (headSize < 0 || ::lseek(from.fd, 0, SEEK_SET) != 0)
        return CopyOutcome::SourceUnreadable;

    // A hidden sibling: "<dir>/.<name>.XXXXXX". Built by appending (GCC 12 warns about a
    // string inserting into itself).
    const std::size_t slash = destination.rfind('/');
    // "/opt/q/A.TXT" gives "/opt/q/.A.TXT.XXXXXX"; a name without a slash stays in the current
    // directory. Sharing the directory keeps the later rename within one file system.
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = destination.substr(0, nameAt);
    temporary += '.';
    temporary.append(destination, nameAt);
    temporary += ".XXXXXX";
    // Replaces the six X characters in place, so temporary afterwards holds the real name used by
    // rename and unlink.
    Fd to{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (to.fd < 0)
        return CopyOutcome::WriteFailed;

    CopyOutcome outcome = HasSignature(head, headSize)
                              ? Expand(from.fd, to.fd)
                              : (CopyPlain(from.fd, to.fd) ? CopyOutcome::Copied
                                                           : CopyOutcome::WriteFailed);
    // mkostemp creates the file for its owner alone, so the mode must be set here. With a umask of
    // 022, a source mode of 0775 becomes 0755.
    if (outcome == CopyOutcome::Copied
        && ::fchmod(to.fd, (info.st_mode & 0777) & ~CurrentUmask()) != 0)
        outcome = CopyOutcome::WriteFailed;
    // Closed by hand because close can be the first call to report a failed write. Setting fd to
    // -1 then keeps the destructor from closing the same number again.
    const int closed = ::close(to.fd);
    to.fd = -1;
    if (outcome == CopyOutcome::Copied && closed != 0)
        outcome = CopyOutcome::WriteFailed;
    if (outcome == CopyOutcome::Copied && ::rename(temporary.c_str(), destination.c_str()) != 0)
        outcome = CopyOutcome::WriteFailed;
    // Also covers a failed rename, so the temporary file is not left behind and an existing
    // destination keeps its old contents.
    if (outcome != CopyOutcome::Copied)
        ::unlink(temporary.c_str());
    return outcome;
}

} // namespace inst
