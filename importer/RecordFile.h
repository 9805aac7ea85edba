// The engine's file base class and its record-manager file class: the record buffer with its
// text flags, the slot table of position blocks, the shared key parts, and reads and writes with
// the engine's status convention (0, 19000 + the record manager's status, -1 reported failure).
#pragma once

#include <cstdint>
#include <string>

// Report modes of the reporting routines: 0 box and listing line, -5 box only, -10 listing line
// only, -15 nothing.
inline constexpr int kReportBoth = 0;
inline constexpr int kReportBoxOnly = -5;
inline constexpr int kReportListingOnly = -10;
inline constexpr int kReportNothing = -15;

inline constexpr int kStatusBase = 19000;  // + the record manager's status
inline constexpr int kNotFound = kStatusBase + 4;
inline constexpr int kEndOfFile = kStatusBase + 9;

// The base of every file object of the engine: name, status, record buffer and text flags.
class RecordFile {
 public:
  RecordFile() = default;

  std::string name;        // file name (at most 80 characters)
  char fill = ' ';         // used by ClearRecord
  int status = -1;         // last status; 0 = ready
  int leftTrim = 0;        // text fields read are left-trimmed of blanks
  int quoteFlag = 1;       // text fields read lose a leading and a trailing double quote
  int setFlag = 1;         // set, never consulted
  std::string record;      // record length + 1 bytes, owned
  int recordLength = 256;  // also the data length of the record manager calls
  int decimals = 0;        // decimal places of amounts read and written through this object
  int padFlag = 0;         // text written into a field is blank-padded to the field width
  int rightTrim = 1;       // text fields read are right-trimmed of blanks

  // Record buffer := record length + 1 zero bytes.
  void AllocateRecord() { record.assign(static_cast<std::size_t>(recordLength) + 1, '\0'); }
};

// A record-manager file with its slot, key buffer and found count.
class BtrieveFile : public RecordFile {
 public:
  BtrieveFile();
  ~BtrieveFile();  // closes the file
  BtrieveFile(const BtrieveFile&) = delete;
  BtrieveFile& operator=(const BtrieveFile&) = delete;

  int slot = 0;        // 0 = not open
  int foundCount = 0;  // 1 after a successful read, 0 after a failed one
  int keyOffset = 4;   // where the key lies in the record
  std::string key;     // key length + 1 bytes, owned
  int keyLength = 0;
};

// One call of the record manager on the file's slot; the status (0 or 19000 + n) is returned and
// kept in the file's status. Locked files (85) are tried up to 100 times.
int BtrieveCall(BtrieveFile& file, int op, void* data, int dataLength, std::string& key,
                int keyNumber);

// Open (op 0 or 200) or close (op 1) of the file named in the object. mode 0 lets BIO decide,
// -2 opens read-only. A failed open is reported with message (or the standard text when empty).
int BtrieveFileOp(BtrieveFile& file, int op, int mode, const std::string& message, int reportMode);

// Reports a record-manager failure of the file: an empty message stands for the fatal text and
// sets the status -1; a given message is shown as it stands.
void ReportBtrieveError(RecordFile& file, const std::string& message, int reportMode);

// Replaces the shared key parts that are given (nullptr = keep) and builds the file's key buffer
// from the three parts, blank-padded to the key length.
void SetKey(BtrieveFile& file, const char* part1, const char* part2, const char* part3);
void SetKey(BtrieveFile& file, const std::string& part1, const std::string& part2,
            const std::string& part3);

// A read of key 1 into the record buffer; 0, 19004, 19009 unreported, or -1 after the report.
int ReadRecord(BtrieveFile& file, int op);
// Get-equal with a wait lock: 1 found, 0 not found or end of file, -1 reported failure.
int FindRecord(BtrieveFile& file, const std::string* part1 = nullptr);
// ReadRecord with op and, when found, delete; 1 deleted, 0 not found, -1 reported failure.
int ReadAndDelete(BtrieveFile& file, int op);
// Found count 0; record := fill characters with a zero record id.
void ClearRecord(BtrieveFile& file);
// Insert (2: the key buffer goes into the record first) or update (3); a failure is reported.
int WriteRecord(BtrieveFile& file, int op);
// Update when the last read found the record, else insert.
int SaveRecord(BtrieveFile& file);
