#include "ui/qt/drive_list.h"

#include <QDir>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStringList>
#include <algorithm>

namespace quillmark {

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kPathCase = Qt::CaseSensitive;

// Mounted file systems that hold no user files: kernel interfaces, memory file systems, container
// and package plumbing.
bool IsPseudoFileSystem(const QByteArray& type) {
  static const QList<QByteArray> kPseudo = {
      "proc",     "sysfs",     "cgroup",   "cgroup2",    "devtmpfs", "devpts",  "tmpfs",
      "ramfs",    "securityfs", "pstore",  "debugfs",    "tracefs",  "configfs", "fusectl",
      "mqueue",   "hugetlbfs", "bpf",      "autofs",     "binfmt_misc", "efivarfs", "nsfs",
      "rpc_pipefs", "overlay", "squashfs", "fuse.portal", "fuse.gvfsd-fuse", "nfsd", "selinuxfs"};
  return kPseudo.contains(type);
}

bool IsBrowsedPlace(const QString& root) {
  static const QStringList kRemovablePlaces = {"/media/", "/run/media/", "/mnt/"};
  if (root == QLatin1String("/home")) return true;
  for (const QString& place : kRemovablePlaces) {
    if (root.startsWith(place)) return true;
  }
  return false;
}
#endif

}  // namespace

QList<Drive> BrowsableDrives(const QString& startDirectory) {
  QList<Drive> drives;
#ifdef Q_OS_WIN
  Q_UNUSED(startDirectory);
  for (const QFileInfo& drive : QDir::drives()) {
    const QString root = drive.absolutePath();  // "C:/"
    drives.push_back({root.left(2).toUpper(), root});
  }
#else
  const QString startRoot = QStorageInfo(startDirectory).rootPath();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    // The root is always offered, whatever it is made of (in a container it is often an overlay).
    const bool wanted = root == QLatin1String("/") || root == startRoot ||
                        (volume.isValid() && IsBrowsedPlace(root) && !IsPseudoFileSystem(volume.fileSystemType()));
    if (!wanted) continue;
    const bool listed = std::any_of(drives.begin(), drives.end(),
                                    [&](const Drive& drive) { return drive.root == root; });
    if (!listed) drives.push_back({root, root});
  }
  if (drives.isEmpty()) drives.push_back({QStringLiteral("/"), QStringLiteral("/")});
  std::sort(drives.begin(), drives.end(),
            [](const Drive& left, const Drive& right) { return left.root < right.root; });
#endif
  return drives;
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) emit driveChosen(itemData(index).toString());
  });
}

void DriveList::setDrives(const QList<Drive>& drives, const QString& directory) {
  const QSignalBlocker quiet(this);
  clear();
  const QString wanted = QDir::cleanPath(QDir(directory).absolutePath());
  int best = -1;
  qsizetype bestLength = -1;
  for (const Drive& drive : drives) {
    addItem(drive.label, drive.root);
    const QString root = QDir::cleanPath(drive.root);
    const bool holds = wanted.compare(root, kPathCase) == 0 ||
                       wanted.startsWith(root.endsWith('/') ? root : root + '/', kPathCase);
    // The deepest mount point that holds the directory is its volume.
    if (holds && root.size() > bestLength) {
      best = count() - 1;
      bestLength = root.size();
    }
  }
  setCurrentIndex(best);
}

}  // namespace quillmark
