/*
 * Reads outside JSON within limits and writes files so that failures are noticed. ReadJsonFile
 * takes the bytes from ReadRegular and hands them to ParseJsonBounded, where BoundedBuilder
 * receives the parser's events and can stop it at the first breach. WriteFileAtomically lets
 * WriteWholeFile fill a temporary file and then renames it over the target. KeepAside gives an
 * unusable file another name. Failures come back as a status or a false result, with the reason as
 * text for the log.
 */
#include "platform/services/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(__unix__) || defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define PANMIRE_POSIX_FILES 1
#endif

namespace pm {

using nlohmann::json;

namespace {

// Builds the document from parser events without recursion, refusing it as
// soon as it goes beyond the limits.
class BoundedBuilder : public nlohmann::json_sax<json> {
 public:
  // Both arguments are kept as references and must outlive the builder.
  BoundedBuilder(const JsonLimits& limits, json& root) : limits_(limits), root_(root) {}
  std::string why;

  bool null() override { return Put(nullptr); }
  bool boolean(bool v) override { return Put(v); }
  bool number_integer(number_integer_t v) override { return Put(v); }
  bool number_unsigned(number_unsigned_t v) override { return Put(v); }
  bool number_float(number_float_t v, const string_t&) override { return Put(v); }
  bool string(string_t& v) override { return Put(std::move(v)); }
  bool binary(binary_t&) override {
    why = "binary values are not JSON text";
    return false;
  }
  bool start_object(std::size_t) override { return Open(json::object()); }
  // Holds the name until its value arrives. A nested object may overwrite it, since Open has
  // already made the slot for that object in its parent.
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_array() override { return Close(); }
  // The parser calls this for bad syntax; false ends the parse, and `why` keeps the message with
  // its position.
  bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." reads better without the tag.
    if (auto close = what.find("] "); what.rfind("[json.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    why = what;
    return false;
  }

 private:
  // A container whose end has not come yet. The pointer into the tree stays good because a parent
  // gets no new entry while its child is open, so no growth can move the child.
  struct Open_ {
    json* value;
    size_t items;
  };

  json* Insert(json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Open_& top = stack_.back();
    // Counted before storing: with maxItems 2 the third entry is refused. A repeated key counts
    // each time, although its last value replaces the earlier one.
    if (++top.items > limits_.maxItems) {
      why = "a list or object holds more than " + std::to_string(limits_.maxItems) + " entries";
      return nullptr;
    }
    if (top.value->is_array()) {
      top.value->push_back(std::move(v));
      return &top.value->back();
    }
    json& slot = (*top.value)[key_];
    slot = std::move(v);
    return &slot;
  }
  template <class V>
  bool Put(V&& v) {
    return Insert(json(std::forward<V>(v))) != nullptr;
  }
  bool Open(json&& container) {
    // The stack holds the containers already open. With maxDepth 2, [[1]] opens at sizes 0 and 1
    // and passes; a third bracket finds size 2 and is refused.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      why = "nested deeper than " + std::to_string(limits_.maxDepth) + " levels";
      return false;
    }
    json* at = Insert(std::move(container));
    if (!at) return false;
    stack_.push_back({at, 0});
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  const JsonLimits& limits_;
  json& root_;
  std::vector<Open_> stack_;
  std::string key_;
};

std::string ErrnoText(int e) { return std::strerror(e); }

// Whole megabytes only when exact: a file just over a limit must not read as the limit itself.
std::string SizeText(size_t bytes) {
  // 4194304 bytes reads as "4 MB", 4194305 as "4194305 bytes".
  constexpr size_t kMB = size_t{1} << 20;
  return bytes >= kMB && bytes % kMB == 0 ? std::to_string(bytes / kMB) + " MB" : std::to_string(bytes) + " bytes";
}

// Reads at most `limit` + 1 bytes of a regular file; the status says why not.
FileReadStatus ReadRegular(const std::filesystem::path& file, size_t limit, std::string& text, std::string& why) {
#ifdef PANMIRE_POSIX_FILES
  // O_NONBLOCK: opening a FIFO must not wait for a writer.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow it, which tells a link without a
    // target from a name that is not there; open gives ENOENT for both.
    bool named = std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found;
    if (e == ENOENT && !named) return FileReadStatus::Missing;
    why = e == ENOENT  ? "a link that leads nowhere"
          : e == ELOOP ? "a link that leads to itself"
                       : "unreadable (" + ErrnoText(e) + ")";
    return e == ENOENT || e == ELOOP ? FileReadStatus::NotRegular : FileReadStatus::Unreadable;
  }
  struct stat st {};
  // Asked of the open descriptor, not the path, so the file that was checked is the one that is
  // read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    return FileReadStatus::NotRegular;
  }
  if (static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    why = SizeText(static_cast<size_t>(st.st_size)) + ", more than the " + SizeText(limit) + " allowed";
    return FileReadStatus::TooLarge;
  }
  text.assign(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  // The file may grow while it is read: never take more than the limit.
  while (true) {
    // A full buffer does not prove the end, so it grows until read returns 0. A 10-byte file fills
    // 10, grows to 4106, reads 0 and is cut back to 10.
    if (got == text.size()) {
      // The buffer stops at limit + 1 bytes; that one extra byte is what shows below that the file
      // is too large.
      if (text.size() > limit) break;
      text.resize(std::min(limit + 1, text.size() + 4096));
    }
    ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    // A signal broke off the read before any byte came; nothing is lost by asking again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "unreadable (" + ErrnoText(errno) + ")";
      ::close(fd);
      return FileReadStatus::Unreadable;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  // Cuts off the unused zero bytes, also when the file shrank after its size was taken.
  text.resize(got);
  if (got > limit) {
    why = "more than the " + SizeText(limit) + " allowed";
    return FileReadStatus::TooLarge;
  }
  return FileReadStatus::Ok;
#else
  std::error_code ec;
  auto st = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(st)) return FileReadStatus::Missing;
  if (!std::filesystem::is_regular_file(st)) {
    why = "not a regular file";
    return FileReadStatus::NotRegular;
  }
  auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > limit) {
    why = SizeText(static_cast<size_t>(size)) + ", more than the " + SizeText(limit) + " allowed";
    return FileReadStatus::TooLarge;
  }
  std::ifstream in(file, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(in), {});
  if (!in && !in.eof()) {
    why = "unreadable";
    return FileReadStatus::Unreadable;
  }
  return FileReadStatus::Ok;
#endif
}

}  // namespace

// The size is checked before parsing starts, and `out` is assigned only on success, so a refused
// text leaves the caller's value as it was.
bool ParseJsonBounded(std::string_view text, const JsonLimits& limits, json& out, std::string& why) {
  if (text.size() > limits.maxBytes) {
    why = SizeText(text.size()) + ", more than the " + SizeText(limits.maxBytes) + " allowed";
    return false;
  }
  json root;
  BoundedBuilder builder(limits, root);
  if (!json::sax_parse(text.begin(), text.end(), &builder)) {
    why = builder.why.empty() ? "not valid JSON" : builder.why;
    return false;
  }
  out = std::move(root);
  return true;
}

JsonFileRead ReadJsonFile(const std::filesystem::path& file, const JsonLimits& limits) {
  JsonFileRead r;
  std::string text;
  r.status = ReadRegular(file, limits.maxBytes, text, r.why);
  if (r.status != FileReadStatus::Ok) return r;
  if (!ParseJsonBounded(text, limits, r.value, r.why)) r.status = FileReadStatus::BadJson;
  return r;
}

// Truncates the target first, so a failure can leave it empty or cut short. Callers that need the
// old content to survive go through WriteFileAtomically.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view data, std::string* why, bool durable) {
  auto fail = [why](const std::string& what) {
    if (why) *why = what;
    return false;
  };
#ifdef PANMIRE_POSIX_FILES
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(ErrnoText(errno));
  size_t off = 0;
  while (off < data.size()) {
    // write may take fewer bytes than offered, so the loop goes on from `off` until all are handed
    // over.
    ssize_t n = ::write(fd, data.data() + off, data.size() - off);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // errno is saved before close can change it. A write that takes nothing without an error is
      // reported as a full disk.
      int e = n < 0 ? errno : ENOSPC;
      ::close(fd);
      return fail(ErrnoText(e));
    }
    off += static_cast<size_t>(n);
  }
  // Only regular files need their bytes on the disk; devices refuse fsync.
  struct stat st {};
  if (durable && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::fsync(fd) != 0) {
    int e = errno;
    ::close(fd);
    return fail(ErrnoText(e));
  }
  // Some file systems report a failed write only at close, so its result counts too.
  if (::close(fd) != 0) return fail(ErrnoText(errno));
  return true;
#else
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  out.flush();
  if (!out) return fail("cannot be written");
  return true;
#endif
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* why, bool durable) {
  std::error_code ec;
  // An error here is not checked: if the folder is missing, opening the temporary file fails and
  // gives the reason.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The temporary file sits in the same folder, so the rename stays within one file system and
  // replaces the target in one step.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  if (!WriteWholeFile(tmp, text, why, durable)) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    // The text is taken before the clean-up below reuses `ec`.
    if (why) *why = ec.message();
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::filesystem::path KeepAside(const std::filesystem::path& file, long long stamp, std::string* why) {
  std::filesystem::path aside =
      file.parent_path() / (file.stem().string() + ".unreadable-" + std::to_string(stamp) + file.extension().string());
  std::error_code ec;
  // Finds a free name: save.json with stamp 17 becomes save.unreadable-17.json, then
  // save.unreadable-17-1.json. symlink_status makes a dangling link count as taken, so the rename
  // does not replace it.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = file.parent_path() / (file.stem().string() + ".unreadable-" + std::to_string(stamp) + "-" +
                                  std::to_string(n) + file.extension().string());
  std::filesystem::rename(file, aside, ec);
  if (!ec) return aside;
  std::string moveError = ec.message();
  // Only a regular file is copied; reading a FIFO could wait forever. After a copy the original is
  // still in its place.
  if (std::filesystem::is_regular_file(file, ec) &&
      std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, ec))
    return aside;
  // Reports why the move failed, not the copy; the copy attempt has overwritten `ec` by now.
  if (why) *why = moveError;
  return {};
}

}  // namespace pm
