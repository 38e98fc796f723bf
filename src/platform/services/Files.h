#pragma once
// Files the game reads from outside (saves, preferences, remote parameters)
// and files it writes: reading within limits, writing so that a lost byte is
// seen. One reader for all of them.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace pm {

// What outside JSON may be. A document beyond these is refused while it is
// parsed, before it is built, so no deep or huge value ever reaches the
// recursive copies and dumps (a 100k-deep array would overflow the stack).
struct JsonLimits {
  size_t maxBytes = size_t{4} << 20;
  int maxDepth = 32;
  size_t maxItems = 100000;  // entries of one array or object
};

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Unreadable, BadJson };

struct JsonFileRead {
  FileReadStatus status = FileReadStatus::Missing;
  nlohmann::json value;
  std::string why;  // for the log, to follow "<file> is"; "" when Ok
  bool ok() const { return status == FileReadStatus::Ok; }
};

// Parses `text` within `limits`; false with `why` ("nested deeper than 32
// levels", "line 1, column 9: ...").
bool ParseJsonBounded(std::string_view text, const JsonLimits& limits, nlohmann::json& out, std::string& why);

// Reads and parses a regular file (links followed) of at most
// `limits.maxBytes`. Never blocks: a FIFO, device or folder is NotRegular
// without being read; a link that leads nowhere (or to itself) is NotRegular
// too, only a name that is not there at all is Missing.
JsonFileRead ReadJsonFile(const std::filesystem::path& file, const JsonLimits& limits);

// Writes through a temporary file beside `file` and a rename, so a crash
// leaves either the old or the new content. False (with `why`) on failure.
// Unless `durable` is false the bytes are forced to storage first (fsync);
// without it they survive the process being killed but maybe not power loss.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view text, std::string* why = nullptr,
                         bool durable = true);

// Writes `data` to `file` as it stands (devices and pipes included); false
// with `why` ("No space left on device") when any byte did not get there.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view data, std::string* why = nullptr,
                    bool durable = true);

// Moves a file that cannot be used (whatever its kind: a FIFO, a link to
// itself, a huge file) out of the way as "<name>.unreadable-<stamp><ext>",
// so nothing takes it for a good copy again; a regular file that cannot be
// moved is copied. Returns where it went, or "" (with `why`) when neither
// worked.
std::filesystem::path KeepAside(const std::filesystem::path& file, long long stamp, std::string* why = nullptr);

}  // namespace pm
