// Open files: text, random and binary access, the copy, sharing modes and byte locks across
// processes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/platform_dos/dos_test_support.h"

namespace {

// Follows text through output, input and append modes. WriteLine ends its text with CR LF and
// WriteText does not, so "sec" and "ond" form one line.
TEST_F(DosTest, TextFilesUseCrLfAndStopAtCtrlZ) {
  ASSERT_EQ(dos::Open(1, "C:\\OUT.TXT", dos::kModeOutput), 0);
  ASSERT_EQ(dos::WriteLine(1, "first"), 0);
  ASSERT_EQ(dos::WriteText(1, "sec"), 0);
  ASSERT_EQ(dos::WriteLine(1, "ond"), 0);
  std::string line;
  // A number opened for output refuses reads, but stays open and can still be closed normally.
  EXPECT_EQ(dos::ReadLine(1, line), dos::kBadFileMode);
  ASSERT_EQ(dos::Close(1), 0);
  EXPECT_EQ(tree.readFile("C:\\OUT.TXT"), "first\r\nsecond\r\n");
  EXPECT_EQ(dos::Close(1), dos::kBadFileNameOrNumber);

  // The lines end in LF, in CR LF, in CR LF after nothing, and in Ctrl-Z without a line end, and
  // each must come back without its ending. The literal is split because the a of "after" is a hex
  // digit and would join the \x1A escape.
  tree.writeFile("C:\\IN.TXT", std::string("unix\nmixed\r\n\r\nlast\x1A"
                                           "after"));
  ASSERT_EQ(dos::Open(2, "c:\\in.txt", dos::kModeInput), 0);
  for (const char* want : {"unix", "mixed", "", "last"}) {
    ASSERT_EQ(dos::ReadLine(2, line), 0);
    EXPECT_EQ(line, want);
  }
  // Ctrl-Z counts as the end although the bytes of "after" still follow it in the file.
  EXPECT_TRUE(dos::AtEnd(2));
  EXPECT_EQ(dos::ReadLine(2, line), dos::kInputPastEnd);
  dos::CloseAll();

  // Append goes after the text, over a closing Ctrl-Z.
  tree.writeFile("C:\\LOG.TXT", "a\r\n\x1A");
  ASSERT_EQ(dos::Open(3, "C:\\LOG.TXT", dos::kModeAppend), 0);
  ASSERT_EQ(dos::WriteLine(3, "b"), 0);
  dos::CloseAll();
  EXPECT_EQ(tree.readFile("C:\\LOG.TXT"), "a\r\nb\r\n");
  EXPECT_EQ(dos::Open(4, "C:\\NONE.TXT", dos::kModeInput), dos::kFileNotFound);
}

TEST_F(DosTest, RandomAndBinaryReadsPastTheEndLeaveTheBuffer) {
  // The last argument is the record length. Records count from 1, so with length 4 record n starts
  // at offset (n - 1) * 4, and record 2 fills offsets 4 to 7.
  ASSERT_EQ(dos::Open(1, "C:\\REC.DAT", dos::kModeRandom, dos::Access::kDefault,
                      dos::Share::kCompatible, 4),
            0);
  ASSERT_EQ(dos::PutRecord(1, 2, "BBBB"), 0);
  ASSERT_EQ(dos::PutRecord(1, 0, "CC"), 0);  // the record after the last one: 3
  // Seven bytes do not fit a record of four. The write is refused rather than cut, and the length
  // of 12 checked below shows that it added no fourth record.
  EXPECT_EQ(dos::PutRecord(1, 4, "TOOLONG"), dos::kBadRecordLength);
  std::string buffer = "....";
  ASSERT_EQ(dos::GetRecord(1, 3, buffer), 0);
  // Short data is filled up with zero bytes. The explicit length 4 is needed because a string
  // built from the bare literal would stop at the first zero.
  EXPECT_EQ(buffer, std::string("CC\0\0", 4));
  buffer = "keep";
  // Record 9 would start at offset 32, past the 12 bytes of the file. The call still returns 0, so
  // only the unchanged buffer shows that nothing was read.
  ASSERT_EQ(dos::GetRecord(1, 9, buffer), 0);
  EXPECT_EQ(buffer, "keep");
  ASSERT_EQ(dos::Seek(1, 2), 0);  // the next record taken without a number is record 2
  ASSERT_EQ(dos::GetRecord(1, 0, buffer), 0);
  EXPECT_EQ(buffer, "BBBB");
  long following = 0;
  ASSERT_EQ(dos::Position(1, following), 0);
  // Position names the record that comes next: 3 after reading record 2.
  EXPECT_EQ(following, 3);
  long length = 0;
  ASSERT_EQ(dos::Length(1, length), 0);
  EXPECT_EQ(length, 12);
  dos::CloseAll();

  tree.writeFile("C:\\CTL.DAT", "0123456789");
  ASSERT_EQ(
      dos::Open(2, "C:\\CTL.DAT", dos::kModeBinary, dos::Access::kRead, dos::Share::kDenyNone), 0);
  // The x filling shows which bytes the read touches.
  char bytes[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
  size_t got = 0;
  // Binary positions count from 1, so position 8 is the character 7 and only three of the six
  // bytes asked for exist. A short read is no error; got carries the count.
  ASSERT_EQ(dos::GetBytes(2, 8, bytes, sizeof bytes, &got), 0);
  EXPECT_EQ(got, 3u);
  EXPECT_EQ(std::string(bytes, 6), "789xxx");
  EXPECT_TRUE(dos::AtEnd(2));
  EXPECT_EQ(dos::PutBytes(2, 1, "z", 1), dos::kPathFileAccessError);  // opened for reading
  dos::CloseAll();

  ASSERT_EQ(dos::Open(3, "C:\\CTL.DAT", dos::kModeBinary), 0);
  // AB replaces positions 3 and 4, then position 0 means "where the last access ended", so C lands
  // on 5. That turns 0123456789 into 01ABC56789 and leaves the next position at 6.
  ASSERT_EQ(dos::PutBytes(3, 3, "AB", 2), 0);
  ASSERT_EQ(dos::PutBytes(3, 0, "C", 1), 0);
  long next = 0;
  ASSERT_EQ(dos::Position(3, next), 0);
  EXPECT_EQ(next, 6);
  ASSERT_EQ(dos::Seek(3, 9), 0);  // the next read or write at byte 9
  char two[2] = {};
  ASSERT_EQ(dos::GetBytes(3, 0, two, sizeof two), 0);
  EXPECT_EQ(std::string(two, 2), "89");
  // Zero means "next" to the read and write calls, but Seek needs a real position and refuses it.
  EXPECT_EQ(dos::Seek(3, 0), dos::kBadRecordNumber);
  dos::CloseAll();
  EXPECT_EQ(tree.readFile("C:\\CTL.DAT"), "01ABC56789");
}

TEST_F(DosTest, FileNumbersAndTable) {
  EXPECT_EQ(dos::FreeFile(), 1);
  ASSERT_EQ(dos::Open(1, "C:\\A.TXT", dos::kModeOutput), 0);
  EXPECT_EQ(dos::FreeFile(), 2);
  EXPECT_EQ(dos::Open(1, "C:\\B.TXT", dos::kModeOutput), dos::kFileAlreadyOpen);
  // The check goes by file and not by number or spelling: a free number does not help when the
  // same file is open for output under another one.
  EXPECT_EQ(dos::Open(2, "c:\\a.txt", dos::kModeOutput), dos::kFileAlreadyOpen);
  // Within one process the refusal is kFileAlreadyOpen; a file held by another process gives
  // kPathFileAccessError instead, as the last test of this group checks.
  EXPECT_EQ(dos::DeleteFile("C:\\A.TXT"), dos::kFileAlreadyOpen);
  EXPECT_EQ(dos::Open(0, "C:\\B.TXT", dos::kModeOutput), dos::kBadFileNameOrNumber);
  EXPECT_EQ(dos::Open(2, "C:\\B.TXT", 3), dos::kBadFileMode);
  std::string name;
  int mode = 0, recordLength = 0;
  ASSERT_EQ(dos::FileInfo(1, name, mode, recordLength), 0);
  EXPECT_EQ(name, "C:\\A.TXT");
  EXPECT_EQ(mode, dos::kModeOutput);
  // Numbers need not be taken in sequence: 5 is used here while 2 is still free.
  ASSERT_EQ(dos::Open(5, "NUL", dos::kModeOutput), 0);
  EXPECT_EQ(dos::WriteLine(5, "gone"), 0);
  dos::CloseAll();
  EXPECT_FALSE(dos::IsOpen(1));
}

TEST_F(DosTest, CopyKeepsTheTimeStamp) {
  std::string data(10000, 'd');
  tree.writeFile("C:\\SRC.DAT", data);
  // DOS packs a date as years since 1980 from bit 9, month from bit 5 and day from bit 0; a time
  // has hours from bit 11, minutes from bit 5 and seconds halved. The 10 therefore means 20
  // seconds, and the time is 08:04:20. The day chosen is a leap day.
  const uint16_t date = ((2020 - 1980) << 9) | (2 << 5) | 29, time = (8 << 11) | (4 << 5) | 10;
  ASSERT_EQ(dos::SetFileDateTime("C:\\SRC.DAT", date, time), 0);
  int stage = 0;
  ASSERT_EQ(dos::CopyFile("C:\\SRC.DAT", "C:\\DST.DAT", 4096, &stage), 0);
  // stage tells the two sides of a copy apart: it is 2 after success or when the destination
  // cannot be written, and 1 when the source is missing.
  EXPECT_EQ(stage, 2);
  EXPECT_EQ(tree.readFile("C:\\DST.DAT"), data);
  uint16_t d = 0, t = 0;
  ASSERT_EQ(dos::GetFileDateTime("C:\\DST.DAT", d, t), 0);
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
  EXPECT_EQ(dos::CopyFile("C:\\NONE.DAT", "C:\\DST2.DAT", 4096, &stage), dos::kFileNotFound);
  EXPECT_EQ(stage, 1);
  // A copy onto the source itself, however it is spelt, is refused and the source kept.
  tree.makeDir("C:\\TB");
  // The path goes through C:\TB and back out, which is why that directory is made first.
  EXPECT_EQ(dos::CopyFile("C:\\SRC.DAT", "c:\\tb\\..\\src.dat", 4096, &stage),
            dos::kPathFileAccessError);
  EXPECT_EQ(dos::LastDosError(), dos::kDosAccessDenied);
  EXPECT_EQ(tree.readFile("C:\\SRC.DAT"), data);
}

// Runs body in a child process and returns its exit code.
template <typename Body>
int InChild(Body body) {
  pid_t pid = fork();
  // _exit skips exit handlers and static destructors and keeps the child from running on through
  // its own copy of the test. Checks made in the child would not reach the parent's results, so
  // body reports through its return value.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  // A death by signal is mapped to 128 plus the signal number, so SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The host entries of a directory, hidden ones too: what a copy left behind.
std::vector<std::string> HostEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no fixed order, so they are sorted to compare with a
  // literal list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DosTest, ACopyThatFailsLeavesTheOldDestinationOrNone) {
  tree.writeFile("C:\\BIG.DAT", std::string(200000, 'b'));
  tree.writeFile("C:\\OLD.DAT", "old copy");
  for (const char* destination : {"C:\\OLD.DAT", "C:\\NEW.DAT"}) {
    SCOPED_TRACE(destination);
    // The file size limit applies to a whole process, and a lowered hard limit cannot normally be
    // raised again, so it is set in a child that ends with the case.
    int rc = InChild([destination] {
      // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
      // with an error that the copy can report.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {65536, 65536};  // the disk fills after 64 KiB
      setrlimit(RLIMIT_FSIZE, &limit);
      int stage = 0;
      int result = dos::CopyFile("C:\\BIG.DAT", destination, 4096, &stage);
      return result == dos::kDiskFull && stage == 2 && dos::LastDosError() == dos::kDosDiskFull ? 0
                                                                                                : 1;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(tree.readFile("C:\\OLD.DAT"), "old copy");
    EXPECT_FALSE(tree.exists("C:\\NEW.DAT"));
    // The exact listing shows that the failed copy left no partial or temporary file of its own.
    EXPECT_EQ(HostEntries(tree.driveDir('C')), (std::vector<std::string>{"BIG.DAT", "OLD.DAT"}));
  }
}

// A copy killed at any moment leaves the destination as it was or as the copy makes it, never a
// mix; what a killed copy leaves aside is cleared by the next copy into the directory.
TEST_F(DosTest, AKilledCopyLeavesTheOldDestinationOrTheNewOne) {
  // The two contents differ in both length and every byte, so a truncated or mixed destination
  // equals neither.
  const std::string first(3 << 20, '1'), second(2 << 20, '2');
  tree.writeFile("C:\\FIRST.DAT", first);
  tree.writeFile("C:\\SECOND.DAT", second);
  tree.writeFile("C:\\DEST.DAT", first);
  // Seeding from the clock makes the kills fall at different moments from run to run.
  std::mt19937 random(static_cast<unsigned>(time(nullptr)));
  int mixed = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t pid = fork();
    if (pid == 0) {
      // The child copies in an endless loop and ends only by the kill. It begins with SECOND.DAT
      // and then alternates, so successive copies change the destination's contents.
      for (int i = 0;; ++i)
        dos::CopyFile(i % 2 ? "C:\\FIRST.DAT" : "C:\\SECOND.DAT", "C:\\DEST.DAT");
    }
    usleep(std::uniform_int_distribution<useconds_t>(1000, 40000)(random));
    kill(pid, SIGKILL);
    // Waiting for the child's end ensures that it is no longer writing when the destination is
    // read.
    waitpid(pid, nullptr, 0);
    std::string now = tree.readFile("C:\\DEST.DAT");
    if (now != first && now != second) ++mixed;
  }
  EXPECT_EQ(mixed, 0);
  // This undisturbed copy gives the clearing of leftovers its chance; the listing after it must
  // hold just the three named files.
  ASSERT_EQ(dos::CopyFile("C:\\SECOND.DAT", "C:\\DEST.DAT"), 0);
  EXPECT_EQ(HostEntries(tree.driveDir('C')),
            (std::vector<std::string>{"DEST.DAT", "FIRST.DAT", "SECOND.DAT"}));
}

// A file written anew (output mode) keeps its old contents for everyone until it is closed, or
// its program ends, and then has the new ones whole; a program killed before leaves it as it was.
TEST_F(DosTest, ARewrittenFileTakesItsNewContentsWholeWhenClosed) {
  tree.writeFile("C:\\LIST.TXT", "old\r\n");
  ASSERT_EQ(dos::Open(1, "C:\\LIST.TXT", dos::kModeOutput), 0);
  ASSERT_EQ(dos::WriteLine(1, "new"), 0);
  // The new line has been written by now, yet a reader still sees the old contents.
  EXPECT_EQ(tree.readFile("C:\\LIST.TXT"), "old\r\n");
  EXPECT_EQ(dos::Open(2, "C:\\LIST.TXT", dos::kModeAppend), dos::kFileAlreadyOpen);
  ASSERT_EQ(dos::Close(1), 0);
  EXPECT_EQ(tree.readFile("C:\\LIST.TXT"), "new\r\n");

  struct Case {
    const char* name;
    bool killed;
    const char* left;
  } cases[] = {{"killed while writing", true, "new\r\n"},
               {"ended without closing", false, "third\r\n"}};
  // The order of the cases matters. The killed child must leave the "new" that the close above put
  // there; the second child then replaces it with "third".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int rc = InChild([&c] {
      if (dos::Open(1, "C:\\LIST.TXT", dos::kModeOutput) != 0) return 1;
      dos::WriteLine(1, "third");
      // SIGKILL cannot be caught, so no cleanup in the process can complete the file. Terminate,
      // in the other case, is an orderly end that puts the new contents in place.
      if (c.killed) raise(SIGKILL);
      dos::Terminate(0);
    });
    EXPECT_EQ(rc, c.killed ? 128 + SIGKILL : 0);
    EXPECT_EQ(tree.readFile("C:\\LIST.TXT"), c.left);
  }
  tree.writeFile("C:\\LIST.TXT", "old\r\n");
  ASSERT_EQ(dos::Open(1, "C:\\LIST.TXT", dos::kModeOutput), 0);
  dos::WriteLine(1, "new");
  dos::CloseAll();
  EXPECT_EQ(tree.readFile("C:\\LIST.TXT"), "new\r\n");
  EXPECT_EQ(HostEntries(tree.driveDir('C')), std::vector<std::string>{"LIST.TXT"});
}

// A child that opens a file, reports through a pipe, waits for a byte on another pipe, then ends.
class Holder {
 public:
  // The constructor returns only after the child has reported, so tests need no delays. open runs
  // in the child and returns 0 for success; the file number it uses belongs to the child, which
  // leaves the parent free to use the same number.
  template <typename OpenBody>
  explicit Holder(OpenBody open) {
    // If a pipe cannot be made, opened_ stays false and the test's assertion on opened() stops it.
    if (pipe(ready_) != 0 || pipe(release_) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      char ok = open() == 0 ? 'y' : 'n';
      if (write(ready_[1], &ok, 1) != 1) _exit(3);
      char c;
      // This read blocks until end() writes its byte, which keeps the child alive and its file
      // held.
      if (read(release_[0], &c, 1) < 0) _exit(4);
      _exit(0);  // the end of the process releases what it held
    }
    char ok = 0;
    opened_ = read(ready_[0], &ok, 1) == 1 && ok == 'y';
  }
  bool opened() const { return opened_; }
  void end() {
    // Covers a child that was never started and a second call, such as the destructor's after an
    // explicit end().
    if (pid_ <= 0) return;
    char c = 'x';
    if (write(release_[1], &c, 1) != 1) return;
    // Once waitpid returns, the child's descriptors are closed and its locks gone, so the caller
    // may at once expect its own open to succeed.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  ~Holder() { end(); }

 private:
  int ready_[2] = {-1, -1};
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool opened_ = false;
};

TEST_F(DosTest, DenyAllInOneProcessRefusesTheOtherUntilItEnds) {
  tree.writeFile("C:\\SHARED.DAT", "shared");
  Holder holder([] {
    return dos::Open(1, "C:\\SHARED.DAT", dos::kModeBinary, dos::Access::kReadWrite,
                     dos::Share::kDenyAll);
  });
  ASSERT_TRUE(holder.opened());
  // Even the mildest request, reading while denying nothing, is refused, because the holder's
  // deny-all decides.
  EXPECT_EQ(
      dos::Open(1, "C:\\SHARED.DAT", dos::kModeBinary, dos::Access::kRead, dos::Share::kDenyNone),
      dos::kPathFileAccessError);
  EXPECT_EQ(dos::LastDosError(), dos::kDosSharingViolation);
  EXPECT_EQ(dos::Open(1, "C:\\SHARED.DAT", dos::kModeInput), dos::kPathFileAccessError);
  holder.end();
  EXPECT_EQ(dos::Open(1, "C:\\SHARED.DAT", dos::kModeInput), 0);
}

TEST_F(DosTest, SharingModesBetweenProcesses) {
  tree.writeFile("C:\\S.DAT", "s");
  // Both directions count: each side's access must be allowed by the other side's sharing mode. In
  // the third case the newcomer only reads and the holder denies nothing, but the newcomer denies
  // writing to a holder that writes, so it is refused.
  struct Case {
    dos::Access heldAccess;
    dos::Share heldShare;
    dos::Access access;
    dos::Share share;
    bool admitted;
  } cases[] = {
      {dos::Access::kRead, dos::Share::kDenyWrite, dos::Access::kRead, dos::Share::kDenyNone, true},
      {dos::Access::kRead, dos::Share::kDenyWrite, dos::Access::kWrite, dos::Share::kDenyNone,
       false},
      {dos::Access::kWrite, dos::Share::kDenyNone, dos::Access::kRead, dos::Share::kDenyWrite,
       false},
      {dos::Access::kRead, dos::Share::kDenyNone, dos::Access::kReadWrite, dos::Share::kDenyRead,
       false},
      {dos::Access::kReadWrite, dos::Share::kDenyNone, dos::Access::kReadWrite,
       dos::Share::kDenyNone, true},
      {dos::Access::kRead, dos::Share::kCompatible, dos::Access::kReadWrite,
       dos::Share::kCompatible, true},
  };
  for (const auto& c : cases) {
    Holder holder(
        [&c] { return dos::Open(1, "C:\\S.DAT", dos::kModeBinary, c.heldAccess, c.heldShare); });
    ASSERT_TRUE(holder.opened());
    int rc = dos::Open(2, "C:\\S.DAT", dos::kModeBinary, c.access, c.share);
    EXPECT_EQ(rc == 0, c.admitted)
        << static_cast<int>(c.heldShare) << "/" << static_cast<int>(c.share);
    // An admitted open must be closed before the next round, which uses number 2 on the same file
    // again.
    dos::CloseAll();
  }
}

TEST_F(DosTest, ByteLocksHoldAcrossProcesses) {
  tree.writeFile("C:\\LOCK.DAT", std::string(100, '-'));
  Holder holder([] {
    int rc = dos::Open(1, "C:\\LOCK.DAT", dos::kModeBinary, dos::Access::kReadWrite,
                       dos::Share::kDenyNone);
    // An open that fails passes on its own code; otherwise the result of the lock decides. The
    // arguments are start and length, so the child holds bytes 10 to 19.
    return rc != 0 ? rc : dos::LockRange(1, 10, 10);
  });
  ASSERT_TRUE(holder.opened());
  ASSERT_EQ(dos::Open(1, "C:\\LOCK.DAT", dos::kModeBinary, dos::Access::kReadWrite,
                      dos::Share::kDenyNone),
            0);
  // Bytes 15 and 16 lie inside the held range; a partial overlap is enough for a refusal.
  EXPECT_EQ(dos::LockRange(1, 15, 2), dos::kPathFileAccessError);
  EXPECT_EQ(dos::LastDosError(), dos::kDosLockViolation);
  // The lock also binds plain reads and writes by a process that asked for no lock itself, while
  // byte 50, outside the range, stays writable.
  EXPECT_EQ(dos::PutBytes(1, 12, "x", 1), dos::kPathFileAccessError);
  char c = 0;
  EXPECT_EQ(dos::GetBytes(1, 11, &c, 1), dos::kPathFileAccessError);
  EXPECT_EQ(dos::PutBytes(1, 50, "x", 1), 0);
  // Byte 20 is the first one after the held range, so adjoining locks do not collide.
  EXPECT_EQ(dos::LockRange(1, 20, 5), 0);
  holder.end();
  EXPECT_EQ(dos::LockRange(1, 10, 10), 0);
}

TEST_F(DosTest, AFileOpenInAnotherProcessIsNeitherDeletedNorRenamedNorReplaced) {
  // Even a holder that shares everything blocks these operations, since they would remove or
  // replace the file itself and not just read or write it.
  struct Case {
    const char* name;
    dos::Access access;
    dos::Share share;
  } cases[] = {
      {"a reader that shares everything", dos::Access::kRead, dos::Share::kDenyNone},
      {"a writer that shares everything", dos::Access::kReadWrite, dos::Share::kDenyNone},
      {"a deny-all open", dos::Access::kReadWrite, dos::Share::kDenyAll},
      {"a compatibility-mode open", dos::Access::kRead, dos::Share::kCompatible},
  };
  tree.writeFile("C:\\NEWER.DAT", "newer");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round ends by deleting the file under its new name, so it has to be written again here.
    tree.writeFile("C:\\HELD.DAT", "held");
    Holder holder(
        [&c] { return dos::Open(1, "C:\\HELD.DAT", dos::kModeBinary, c.access, c.share); });
    ASSERT_TRUE(holder.opened());
    EXPECT_EQ(dos::DeleteFile("C:\\HELD.DAT"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::LastDosError(), dos::kDosSharingViolation);
    // The pattern matches only HELD.DAT, and a delete by wildcard must respect the holder just as
    // one by name does.
    EXPECT_EQ(dos::DeleteFile("C:\\HE*.DAT"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::RenameFile("C:\\HELD.DAT", "C:\\MOVED.DAT"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::LastDosError(), dos::kDosSharingViolation);
    EXPECT_EQ(dos::CopyFile("C:\\NEWER.DAT", "C:\\HELD.DAT"), dos::kPathFileAccessError);
    EXPECT_EQ(dos::Open(2, "C:\\HELD.DAT", dos::kModeOutput), dos::kPathFileAccessError);
    // None of the refused calls, the output open included, may have emptied or changed the file.
    EXPECT_EQ(tree.readFile("C:\\HELD.DAT"), "held");
    EXPECT_FALSE(tree.exists("C:\\MOVED.DAT"));
    holder.end();
    // The operations refused above now succeed in turn, which shows that the holder was the only
    // obstacle. Copy, rename and delete also bring the directory back to NEWER.DAT alone for the
    // next round.
    EXPECT_EQ(dos::CopyFile("C:\\NEWER.DAT", "C:\\HELD.DAT"), 0);
    EXPECT_EQ(dos::RenameFile("C:\\HELD.DAT", "C:\\MOVED.DAT"), 0);
    EXPECT_EQ(dos::DeleteFile("C:\\MOVED.DAT"), 0);
    EXPECT_EQ(HostEntries(tree.driveDir('C')), std::vector<std::string>{"NEWER.DAT"});
  }
}

}  // namespace
