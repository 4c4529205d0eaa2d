/*
 * Mounts a size-capped tmpfs on a temporary folder for full-disk tests, fills or frees it with one
 * filler file, and can remount it read-only; FileSizeLimit lowers the process's soft file-size
 * limit instead and restores it on destruction.
 */
#include "smallfilesystem.h"

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace trelvax::test {

SmallFileSystem::SmallFileSystem(int kilobytes) {
    if (!m_dir.isValid()) {
        m_whyNot = u"no temporary folder"_qs;
        return;
    }
    if (::geteuid() != 0) {
        m_whyNot = u"the tests do not run as root"_qs;
        return;
    }
    // The size option caps the mount, 512 giving size=512k; mode 0777 opens the mount point to
    // every user.
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_whyNot = u"mount refused: "_qs + QString::fromLocal8Bit(strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem() {
    // MNT_DETACH unmounts lazily, so files the test still holds open do not block it.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill() {
    QFile filler(path(u".filler"_qs));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks first, then single bytes, so the last partly free block is taken too;
    // each loop ends at the first short write.
    while (filler.write(block) == block.size()) {
    }
    // The last partial block, byte by byte.
    while (filler.write("x", 1) == 1) {
    }
    return true;
}

void SmallFileSystem::release() {
    QFile::remove(path(u".filler"_qs));
}

bool SmallFileSystem::setReadOnly(bool on) {
    return ::mount(nullptr, QFile::encodeName(m_dir.path()).constData(), nullptr,
                   MS_REMOUNT | (on ? MS_RDONLY : 0), nullptr) == 0;
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    // A write beyond the limit fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r{};
    // If the limit cannot be read, m_set stays false and the destructor leaves the limit alone.
    if (::getrlimit(RLIMIT_FSIZE, &r) != 0) return;
    m_old = r.rlim_cur;
    r.rlim_cur = rlim_t(bytes);
    m_set = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    if (!m_set) return;
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = rlim_t(m_old);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

}  // namespace trelvax::test
