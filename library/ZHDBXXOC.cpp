// The table of open DOS files and FileMissing.
#include "library/ZHDBXXOC.h"

#include <vector>

#include "library/ChainCommon.h"
#include "library/ZHERRTRC.h"
#include "library/ZHSTRING.h"
#include "library/ZHUISCRN.h"
#include "platform/dos/dos.h"

namespace {

// Opens, closes and finds DOS files through one table in the common area, so that callers giving
// the same name share one file number. OpenCloseDOSFile hands each action to a helper, records a
// positive result as the last failure and traces the call. An entry with an empty name is free;
// the searches rely on that, so a slot is filled only after a successful open and blanked on
// close.
constexpr ErrorModule kModule{"ZHDBXXOC"};

constexpr int kBinaryMode = 32;

DosFileTable& Table() {
  return Common().dosFiles;
}

// Compares names exactly, so another spelling or case of the same file is a different entry. An
// empty name finds nothing, since free entries are skipped.
DosFileEntry* EntryNamed(std::string_view name) {
  for (auto& e : Table().entries)
    if (!e.name.empty() && e.name == name) return &e;
  return nullptr;
}

DosFileEntry* EntryNumbered(int16_t number) {
  for (auto& e : Table().entries)
    if (!e.name.empty() && e.fileNumber == number) return &e;
  return nullptr;
}

// For 0x4120 the shift and mask leave 1, read access; ShareOf takes the 4 above it, deny none, and
// the low byte 0x20 is binary mode.
dos::Access AccessOf(int16_t mode) {
  switch ((mode >> 8) & 0x0F) {
    case 1:
      return dos::Access::kRead;
    case 2:
      return dos::Access::kWrite;
    case 3:
      return dos::Access::kReadWrite;
    default:
      return dos::Access::kDefault;
  }
}

dos::Share ShareOf(int16_t mode) {
  switch ((mode >> 12) & 0x0F) {
    case 1:
      return dos::Share::kDenyAll;
    case 2:
      return dos::Share::kDenyWrite;
    case 3:
      return dos::Share::kDenyRead;
    case 4:
      return dos::Share::kDenyNone;
    default:
      return dos::Share::kCompatible;
  }
}

bool IsTraceFile(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper.find("WKDSPM") != std::string::npos;
}

int Open(int16_t& fileNumber, const std::string& fileName, int16_t& mode, int16_t& recordLength,
         int options, ErrorTrap& trap) {
  // For a file already open, the mode and record length asked for are replaced by those it was
  // opened with.
  if (DosFileEntry* e = EntryNamed(fileName)) {
    fileNumber = e->fileNumber;
    mode = e->mode;
    recordLength = e->recordLength;
    if (options & kDosFileRewind) return trap.Trap(dos::Seek(fileNumber, 1));
    return 0;
  }
  bool binary = (mode & 0xFF) == kBinaryMode;
  if (binary || recordLength == 0) recordLength = -1;
  DosFileEntry* freeEntry = nullptr;
  for (auto& e : Table().entries)
    if (e.name.empty()) {
      freeEntry = &e;
      break;
    }
  // The free slot is found before anything is opened, so a full table cannot leave an open file
  // without an entry.
  if (!freeEntry) return trap.Trap(dos::kTooManyFiles);
  int number = dos::FreeFile();
  if (number == 0) return trap.Trap(dos::kTooManyFiles);
  if ((options & kDosFileMustExist) && !dos::FileExists(fileName))
    return trap.Trap(dos::kFileNotFound);
  if (int err = trap.Trap(
          dos::Open(number, fileName, mode & 0xFF, AccessOf(mode), ShareOf(mode), recordLength)))
    return err;
  *freeEntry = {fileName, static_cast<int16_t>(number), mode, recordLength};
  fileNumber = static_cast<int16_t>(number);
  if ((options & kDosFileAppendBinary) && binary) {
    // Positions count from 1: a file of 100 bytes is positioned at 101.
    long length = 0;
    if (int err = trap.Trap(dos::Length(fileNumber, length))) return err;
    return trap.Trap(dos::Seek(fileNumber, length + 1));
  }
  return 0;
}

int Close(int16_t& fileNumber, bool deleteFile, ErrorTrap& trap) {
  std::string name;
  // The name is copied out before the entry is blanked, because the delete below needs it. The
  // entry is freed even when the close itself then fails.
  if (DosFileEntry* e = EntryNumbered(fileNumber)) {
    name = e->name;
    *e = DosFileEntry{};
  }
  int err = trap.Trap(dos::Close(fileNumber));
  fileNumber = 0;
  // Deletes only a file that was in the table and has closed without error; for an unknown number
  // there is no name to delete.
  if (deleteFile && !name.empty() && !err) err = trap.Trap(dos::DeleteFile(name));
  return err;
}

void CloseAll() {
  dos::CloseAll();
  for (auto& e : Table().entries) e = DosFileEntry{};
}

int Lookup(int16_t fileNumber, std::string& fileName, int16_t& mode, int16_t& recordLength) {
  DosFileEntry* e = EntryNumbered(fileNumber);
  // A miss clears the name but leaves mode and record length as the caller had them.
  if (!e) {
    fileName.clear();
    return -1;
  }
  fileName = e->name;
  mode = e->mode;
  recordLength = e->recordLength;
  return 0;
}

// Trace at level 1500 and above, except for the trace file itself: opens and look-ups after
// the call (with the number obtained), closes before it (so that closing every file also closes
// the trace file after its last line).
void TraceCall(int action, int16_t fileNumber, const std::string& fileName, int16_t mode,
               int16_t recordLength) {
  // Recognises the trace file by the name the caller passes, for a close as well, and not by its
  // number.
  if (TraceLevel() < 1500 || IsTraceFile(fileName)) return;
  ShowMessage("OCDOSFile:(" + NumText(action) + ")file=" + fileName + ";" + NumText(fileNumber) +
              ";" + HexText(static_cast<uint16_t>(mode)) + ";" + NumText(recordLength));
}

}  // namespace

int16_t OpenCloseDOSFile(int action, int16_t& fileNumber, std::string& fileName, int16_t& mode,
                         int16_t& recordLength, int options) {
  ErrorTrap trap(kModule, "/OpenCloseDOSFile%");
  int result = 0;
  switch (action) {
    case kDosFileOpen:
      // Cleared first, so that the number left by an earlier file cannot be mistaken for the
      // result of this open.
      fileNumber = 0;
      result = Open(fileNumber, fileName, mode, recordLength, options, trap);
      break;
    case kDosFileClose:
    case kDosFileCloseDelete:
      TraceCall(action, fileNumber, fileName, mode, recordLength);
      result = Close(fileNumber, action == kDosFileCloseDelete, trap);
      break;
    case kDosFileCloseAll:
      TraceCall(action, fileNumber, fileName, mode, recordLength);
      CloseAll();
      break;
    case kDosFileLookup:
      result = Lookup(fileNumber, fileName, mode, recordLength);
      break;
    default:
      break;
  }
  // Only positive results are failures: the -1 of a look-up that finds nothing leaves the last
  // recorded error alone.
  if (result > 0) {
    fileNumber = 0;
    Table().lastError = static_cast<int16_t>(result);
    Table().lastErrorName = fileName;
  }
  if (action == kDosFileOpen || action == kDosFileLookup)
    TraceCall(action, fileNumber, fileName, mode, recordLength);
  return static_cast<int16_t>(result);
}

int16_t FileMissing(std::string_view pattern) {
  std::vector<dos::DirEntry> found;
  // A search that fails counts as missing, just like one that finds nothing.
  return dos::FindFiles(pattern, 0, found) == 0 && !found.empty() ? 0 : 1;
}
