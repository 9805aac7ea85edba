// Helpers of the record manager's tests: create layouts, an open file with its position block,
// and forked child processes that take steps when the test tells them to.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/btrieve/btrieve.h"

namespace btrtest {

struct SegmentSpec {
  uint16_t position;  // from 1
  uint16_t length;
  uint16_t flags;
  uint8_t type = 0;
};

inline void PutU16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}
inline uint16_t GetU16(const std::string& bytes, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 8));
}
inline uint32_t GetU32(const std::string& bytes, std::size_t at) {
  return GetU16(bytes, at) | (uint32_t{GetU16(bytes, at + 2)} << 16);
}
inline std::string U32(uint32_t value) {
  std::string bytes(4, '\0');
  PutU16(bytes, 0, value & 0xFFFF);
  PutU16(bytes, 2, value >> 16);
  return bytes;
}

// A create layout: the file specification and one 16-byte specification per segment (a key of
// several segments lists them in order, all but the last with kKeySegmented).
inline std::string Spec(uint16_t recordLength, uint16_t keyCount, std::vector<SegmentSpec> segments,
                        uint16_t fileFlags = 0, uint16_t pageSize = 512) {
  std::string spec(btr::kSpecSize * (1 + segments.size()), '\0');
  PutU16(spec, 0, recordLength);
  PutU16(spec, 2, pageSize);
  PutU16(spec, 4, keyCount);
  PutU16(spec, 10, fileFlags);
  for (std::size_t i = 0; i < segments.size(); ++i) {
    std::size_t at = btr::kSpecSize * (i + 1);
    PutU16(spec, at, segments[i].position);
    PutU16(spec, at + 2, segments[i].length);
    PutU16(spec, at + 4, segments[i].flags);
    spec[at + 10] = static_cast<char>(segments[i].type);
  }
  return spec;
}

// The entity master's shape: a 4-byte autoincrement key 0 and a 17-byte key 1 with duplicates.
inline std::string KeyedDataSpec(uint16_t recordLength) {
  return Spec(recordLength, 2,
              {{1, 4, btr::kKeyExtendedType, btr::kTypeAutoIncrement},
               {5, 17, btr::kKeyDuplicates | btr::kKeyModifiable}},
              8);
}

// What a call left.
struct Reply {
  int status = -1;
  std::string data;  // the returned bytes (dataLength of them)
  std::string key;
};

// One position block on one file, in host-path name mode.
class File {
 public:
  std::string block = std::string(btr::kPositionBlockSize, ' ');

  static int Create(const std::string& path, std::string spec, int keyNumber = -1) {
    std::string block(btr::kPositionBlockSize, ' ');
    std::string key = path + " ";
    auto length = static_cast<uint16_t>(spec.size());
    return btr::Call(btr::kOpCreate, block, spec, length, key, keyNumber);
  }
  int Open(const std::string& path, int mode = btr::kModeNormal) {
    std::string key = path + " ";
    std::string data;
    uint16_t length = 0;
    return btr::Call(btr::kOpOpen, block, data, length, key, mode);
  }
  int Close() { return Simple(btr::kOpClose); }
  int Simple(int op, int keyNumber = 0) {
    std::string data, key(64, ' ');
    uint16_t length = 0;
    return btr::Call(op, block, data, length, key, keyNumber);
  }
  // An operation with a data buffer of `room` bytes holding `data`, and a key buffer.
  Reply Do(int op, std::string data, std::string key, int keyNumber, std::size_t room = 0) {
    Reply reply;
    std::string buffer = data;
    if (buffer.size() < room) buffer.resize(room, '\0');
    auto length = static_cast<uint16_t>(room ? room : data.size());
    reply.status = btr::Call(op, block, buffer, length, key, keyNumber);
    reply.data = buffer.substr(0, length);
    reply.key = key;
    return reply;
  }
  Reply Get(int op, std::string key, int keyNumber, std::size_t room = 512) {
    return Do(op, "", key, keyNumber, room);
  }
  Reply Step(int op, std::size_t room = 512) { return Do(op, "", std::string(64, ' '), 0, room); }
  int Insert(const std::string& record, int keyNumber = 1) {
    return Do(btr::kOpInsert, record, std::string(64, ' '), keyNumber).status;
  }
  int Update(const std::string& record, int keyNumber = 1) {
    return Do(btr::kOpUpdate, record, std::string(64, ' '), keyNumber).status;
  }
};

inline void WriteFile(const std::string& path, const std::string& contents) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) return;
  fwrite(contents.data(), 1, contents.size(), file);
  fclose(file);
}

// A temporary host directory, removed at the end of the test.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "btrtest-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    btr::SetNameMode(btr::NameMode::kHost);
  }
  ~TempDir() {
    std::string block(btr::kPositionBlockSize, ' '), data, key;
    uint16_t length = 0;
    btr::Call(btr::kOpReset, block, data, length, key, 0);
    std::filesystem::remove_all(path_);
  }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A forked child process that runs `body`; the two sides hand each other "go" tokens through
// pipes, so a test can order steps across processes.
class Child {
 public:
  using Body = std::function<int(Child&)>;
  explicit Child(Body body) {
    int toChild[2], toParent[2];
    if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(toChild[1]);
      close(toParent[0]);
      in_ = toChild[0];
      out_ = toParent[1];
      _exit(body(*this));
    }
    close(toChild[0]);
    close(toParent[1]);
    in_ = toParent[0];
    out_ = toChild[1];
  }
  ~Child() {
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    close(in_);
    close(out_);
  }
  // Either side: tell the other to go on / wait until told (false when the other side ended).
  void Signal(char token = 'g') { [[maybe_unused]] auto n = write(out_, &token, 1); }
  bool Await(char* token = nullptr) {
    char c = 0;
    bool got = read(in_, &c, 1) == 1;
    if (token) *token = c;
    return got;
  }
  pid_t pid() const { return pid_; }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
};

}  // namespace btrtest
