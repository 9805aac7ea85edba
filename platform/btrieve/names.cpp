// File names of the record manager: DOS names through the DOS layer, or host paths for tools.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "platform/btrieve/session.h"
#include "platform/dos/dos.h"

namespace btr::detail {
namespace {

// Turns the name in a key buffer into a host path plus what an open must know: the journal to keep
// and whether the medium can be written. The name is cut out first, then resolved by the DOS or
// the host route for an open or a create. Both routes fill the caller's ResolvedName as they go,
// so it is complete only when the status is kOk.
int OpenStatusFromDos(int error) {
  switch (error) {
    case dos::kBadFileName:
    case dos::kBadFileNameOrNumber:
    case dos::kDeviceUnavailable:
      return kInvalidFileName;
    default:
      return kFileNotFound;
  }
}

int CreateStatusFromDos(int error) {
  return error == dos::kBadFileName || error == dos::kBadFileNameOrNumber ? kInvalidFileName
                                                                          : kCreateError;
}

std::string AbsoluteHostPath(std::string_view name) {
  std::filesystem::path path(name);
  std::error_code error;
  // A position block keeps this path and may be reopened by a program with another current
  // directory, so it must not stay relative.
  if (path.is_relative()) path = std::filesystem::current_path(error) / path;
  return path.lexically_normal().string();
}

std::string DirectoryOf(const std::string& host) {
  return std::filesystem::path(host).parent_path().string();
}

int ResolveDos(std::string_view name, bool create, ResolvedName& resolved) {
  resolved.kind = NameMode::kDos;
  int error = dos::FullDosPath(name, resolved.canonical);
  if (error != 0) return create ? CreateStatusFromDos(error) : OpenStatusFromDos(error);
  error = dos::HostPath(resolved.canonical,
                        create ? dos::PathUse::kCreate : dos::PathUse::kExisting, resolved.host);
  if (error != 0) return create ? CreateStatusFromDos(error) : OpenStatusFromDos(error);
  dos::DriveInfo drive;
  // When the lookup fails, mapped is false and drive is never consulted.
  bool mapped = dos::LookupDrive(resolved.canonical[0], drive) == 0;
  resolved.readOnlyMedium = mapped && drive.readOnly;
  bool remote = (mapped && drive.remote) || dos::IsNetworkDirectory(DirectoryOf(resolved.host));
  resolved.journal = remote ? Journal::kRollback : Journal::kWriteAheadLog;
  return kOk;
}

int ResolveHost(std::string_view name, bool create, ResolvedName& resolved) {
  resolved.kind = NameMode::kHost;
  resolved.canonical = AbsoluteHostPath(name);
  resolved.host = resolved.canonical;
  std::string directory = DirectoryOf(resolved.host);
  // Otherwise the journal stays at the write-ahead log that ResolvedName starts with.
  if (dos::IsNetworkDirectory(directory)) resolved.journal = Journal::kRollback;
  if (create) {
    // The file itself may be missing; its directory must be writable because CreateFile builds the
    // new file there.
    return access(directory.c_str(), W_OK) == 0 ? kOk : kCreateError;
  }
  if (access(resolved.host.c_str(), F_OK) != 0) return kFileNotFound;
  // The directory counts too, since the lock file is created beside the data file.
  resolved.readOnlyMedium =
      access(resolved.host.c_str(), W_OK) != 0 || access(directory.c_str(), W_OK) != 0;
  return kOk;
}

}  // namespace

std::string_view NameFromKeyBuffer(const std::string& key, NameMode kind) {
  std::string_view name(key);
  // The explicit length 2 keeps the NUL in the search set. "A.DAT X" gives "A.DAT"; with neither
  // character present the whole buffer is the name.
  if (kind == NameMode::kDos) return name.substr(0, name.find_first_of(std::string_view(" \0", 2)));
  name = name.substr(0, name.find('\0'));
  std::size_t last = name.find_last_not_of(' ');
  // An all-blank name becomes empty, which both resolvers refuse with kInvalidFileName.
  return last == std::string_view::npos ? std::string_view() : name.substr(0, last + 1);
}

int ResolveForOpen(std::string_view name, NameMode kind, ResolvedName& resolved) {
  if (name.empty()) return kInvalidFileName;
  return kind == NameMode::kDos ? ResolveDos(name, false, resolved)
                                : ResolveHost(name, false, resolved);
}

int ResolveForCreate(std::string_view name, NameMode kind, ResolvedName& resolved) {
  if (name.empty()) return kInvalidFileName;
  return kind == NameMode::kDos ? ResolveDos(name, true, resolved)
                                : ResolveHost(name, true, resolved);
}

}  // namespace btr::detail
