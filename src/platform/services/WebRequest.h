#pragma once
// Web requests to outside services (remote parameters, the analytics
// collector, the spreadsheet service): one interface, a libcurl backend on
// the desktop and the browser's fetch on the web. Answers always arrive on
// the main loop, in a later frame than the request.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pm {

// Why a request gave no usable answer.
enum class WebError {
  None,
  Refused,           // not sent: not an http(s) URL, an unknown method, a header with a line break
  Network,           // no connection, DNS, TLS, the connection dropped
  Timeout,           // no whole answer within the request's time
  TooManyRedirects,  // more redirects than the request allows
  TooLarge,          // the answer is larger than the request allows
  HttpStatus,        // an answer with a status outside 200-299
};
const char* WebErrorName(WebError e);

struct WebRequest {
  std::string method = "GET";  // GET or POST
  std::string url;             // http:// or https:// only (redirects too)
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  float timeoutSeconds = 10;
  size_t maxResponseBytes = size_t{1} << 20;
  int maxRedirects = 3;
};

struct WebResponse {
  WebError error = WebError::None;
  int status = 0;         // the last HTTP status seen; 0 when no answer came
  std::string body;       // empty when the answer was too large
  std::string errorText;  // for the log; never holds the request's headers or body
  bool ok() const { return error == WebError::None; }
  // "HTTP 500", "timeout: ..." and the like, for log lines.
  std::string Describe() const;
};

using WebDone = std::function<void(WebResponse)>;

class WebRequests {
 public:
  virtual ~WebRequests() = default;
  // Starts `request`; `done` runs exactly once, on the main loop after the
  // components' Update of a later frame (a refused request too), unless the
  // engine it was sent from is torn down first: then never.
  virtual void Send(WebRequest request, WebDone done) = 0;
  virtual size_t InFlight() const = 0;
  // Lockstep (headless runs on a virtual clock): every transfer in flight is
  // finished before the next frame goes on, so an answer always arrives the
  // frame after its request whatever the network's pace, and runs repeat.
  // Each transfer still ends within its own time limit.
  bool lockstep = false;
};

// The platform's backend: libcurl natively, Emscripten's fetch on the web.
std::unique_ptr<WebRequests> MakeWebRequests();

// True for an http:// or https:// URL with a host and no spaces or control characters.
bool IsWebUrl(std::string_view url);
// The URL without credentials, query or fragment, for log lines (a query may carry a key).
std::string UrlForLog(std::string_view url);
// Every byte but the unreserved characters of RFC 3986 as %XX, so the text
// stays one value wherever it is put in a URL.
std::string PercentEncode(std::string_view text);
// Why a request cannot be sent as it stands ("" when it can).
std::string RefuseReason(const WebRequest& r);
// For the backends: `done` gets `r` on the main loop in a later frame.
void AnswerLater(WebDone done, WebResponse r);
// For the backends: `done` gets a refusal saying `why`, in a later frame.
void RefuseLater(WebDone done, std::string why);

}  // namespace pm
