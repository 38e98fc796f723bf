/*
 * Checks web requests, puts their URLs and errors into words for logs, and hands answers back
 * through the main loop. RefuseReason gives the text that RefuseLater wraps in a Refused response,
 * which then takes the same road as other answers, AnswerLater. The URL helpers share one scheme
 * test and treat what stands before the authority's last '@' as credentials. Nothing here keeps
 * state between calls.
 */
#include "platform/services/WebRequest.h"

#include "platform/services/MainLoop.h"

namespace pm {

const char* WebErrorName(WebError e) {
  switch (e) {
    case WebError::None: return "none";
    case WebError::Refused: return "refused";
    case WebError::Network: return "network error";
    case WebError::Timeout: return "timeout";
    case WebError::TooManyRedirects: return "too many redirects";
    case WebError::TooLarge: return "answer too large";
    case WebError::HttpStatus: return "HTTP error";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "?";
}

std::string WebResponse::Describe() const {
  if (error == WebError::None) return "HTTP " + std::to_string(status);
  if (error == WebError::HttpStatus) return "HTTP " + std::to_string(status);
  std::string s = WebErrorName(error);
  if (!errorText.empty()) s += ": " + errorText;
  return s;
}

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

size_t SchemeLength(std::string_view url) {
  if (StartsWithNoCase(url, "http://")) return 7;
  if (StartsWithNoCase(url, "https://")) return 8;
  return 0;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace

bool IsWebUrl(std::string_view url) {
  size_t scheme = SchemeLength(url);
  if (!scheme) return false;
  // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;
  std::string_view rest = url.substr(scheme);
  size_t end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, end);
  // "user:pw@host:80" leaves "host:80". An authority left empty, or starting with the port's
  // colon, names no host.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return !authority.empty() && authority.front() != ':';
}

std::string UrlForLog(std::string_view url) {
  size_t scheme = SchemeLength(url);
  if (!scheme) return "(not a web address)";
  std::string_view rest = url.substr(scheme);
  rest = rest.substr(0, rest.find_first_of("?#"));
  size_t slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string out(url.substr(0, scheme));
  out += authority;
  if (slash != std::string_view::npos) out += rest.substr(slash);
  return out;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Unsigned keeps c >> 4 within kHex; byte 0xC3 becomes "%C3".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string RefuseReason(const WebRequest& r) {
  if (!IsWebUrl(r.url)) return "not an http:// or https:// address";
  if (r.method != "GET" && r.method != "POST") return "method \"" + r.method + "\" is not GET or POST";
  for (const auto& [name, value] : r.headers) {
    // A line break would end the header early and let the rest pass as another one.
    if (name.empty() || HasLineBreak(name) || name.find(':') != std::string::npos)
      return "a header name is empty or holds a colon or a line break";
    if (HasLineBreak(value)) return "header \"" + name + "\" holds a line break";
  }
  // Written as a negation so that NaN is refused too.
  if (!(r.timeoutSeconds > 0)) return "the time limit is not positive";
  return "";
}

void AnswerLater(WebDone done, WebResponse r) {
  // The callback and answer move into the closure, which outlives this call; `mutable` lets the
  // answer be moved on to `done`.
  MainLoop::Post(0, [done = std::move(done), r = std::move(r)]() mutable {
    if (done) done(std::move(r));
  });
}

void RefuseLater(WebDone done, std::string why) {
  WebResponse r;
  r.error = WebError::Refused;
  r.errorText = std::move(why);
  AnswerLater(std::move(done), std::move(r));
}

}  // namespace pm
