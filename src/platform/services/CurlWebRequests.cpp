// The desktop's web requests: libcurl's multi interface, moved on from the
// main loop once a frame while anything is in flight (no threads; the
// resolver is curl's own asynchronous one).
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/services/MainLoop.h"
#include "platform/services/WebRequest.h"

namespace pm {
namespace {

// Configure gives connecting the smaller of this and the whole timeout: a 30 s request has 10000
// ms to connect, a 5 s one 5000 ms.
constexpr long kMaxConnectMs = 10000;

// One request from Send until its answer. curl holds raw pointers to the struct, its error buffer
// and its body, so it must stay at one address until Release; transfers_ keeps unique_ptrs because
// growing the vector would otherwise move it.
struct Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  WebRequest request;  // owns the body curl sends from
  WebResponse response;
  WebDone done;
  uint64_t loop = 0;  // the main loop the answer belongs to
  bool tooLarge = false;
  char errors[CURL_ERROR_SIZE] = {};
};

// Returning less than n makes curl end the transfer with CURLE_WRITE_ERROR, and tooLarge tells
// Settle that the limit was the cause. With a limit of 1000 and 900 bytes held, a chunk of 200
// makes 1100, so none of it is appended.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->request.maxResponseBytes) {
    t->tooLarge = true;
    return 0;  // curl stops the transfer (a write error)
  }
  t->response.body.append(data, n);
  return n;
}

class CurlWebRequests : public WebRequests {
 public:
  CurlWebRequests() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
  }
  ~CurlWebRequests() override {
    // The easy handles leave the multi handle before it is cleaned up. Transfers still in flight
    // end here without their callbacks being called.
    for (auto& t : transfers_) Release(*t);
    curl_multi_cleanup(multi_);
  }

  void Send(WebRequest request, WebDone done) override {
    if (std::string why = RefuseReason(request); !why.empty()) {
      RefuseLater(std::move(done), std::move(why));
      return;
    }
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    // Pump compares this with the loop current at the end and drops the answer if they differ.
    t->loop = MainLoop::Current();
    t->easy = curl_easy_init();
    if (!t->easy || !Configure(*t) || curl_multi_add_handle(multi_, t->easy) != CURLM_OK) {
      WebResponse r;
      r.error = WebError::Network;
      r.errorText = "the request could not be set up";
      // Works for a half-built transfer too: Release skips a null easy handle, and removing one
      // that was never added does no harm.
      Release(*t);
      AnswerLater(std::move(t->done), std::move(r));
      return;
    }
    transfers_.push_back(std::move(t));
    SchedulePump();
  }

  size_t InFlight() const override { return transfers_.size(); }

 private:
  bool Configure(Transfer& t) {
    const WebRequest& r = t.request;
    CURL* e = t.easy;
    // curl reads 0 as no timeout at all, so the least is 1 ms: 2.5 s gives 2500, 0.0004 s gives 1.
    long timeoutMs = std::max(1L, static_cast<long>(r.timeoutSeconds * 1000));
    bool ok = true;
    // One refused option is enough to make Configure return false, whatever the later ones return;
    // Send then gives the request up.
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, r.maxRedirects))));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs));
    set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min(timeoutMs, kMaxConnectMs)));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
    set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
    set(curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
    // A declared length over the limit is refused before any of it is read.
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxResponseBytes)));
    // Compressed answers are unpacked as they come, and the limit counts the unpacked bytes.
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, ""));
    set(curl_easy_setopt(e, CURLOPT_USERAGENT, "Panmire/1"));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errors));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
    if (r.method == "POST") {
      set(curl_easy_setopt(e, CURLOPT_POST, 1L));
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size())));
      set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data()));
    }
    for (const auto& [name, value] : r.headers) {
      std::string line = name + ": " + value;
      // curl copies the line, so the local string may go. On failure the append returns null and
      // leaves the old list whole; keeping the result apart means Release can still free that
      // list.
      curl_slist* more = curl_slist_append(t.headers, line.c_str());
      if (!more) return false;
      t.headers = more;
    }
    // curl would otherwise ask for "100-continue" before a larger body.
    if (r.method == "POST") {
      // A name with nothing after the colon tells curl to leave out its own header of that name.
      curl_slist* more = curl_slist_append(t.headers, "Expect:");
      if (!more) return false;
      t.headers = more;
    }
    // curl keeps only the pointer, so the list has to live until the easy handle is done with.
    if (t.headers) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
    return ok;
  }

  // The order matters: off the multi handle, then the easy handle cleaned up, then the header list
  // it pointed to. Both pointers end null, so a second call does nothing.
  void Release(Transfer& t) {
    if (t.easy) {
      curl_multi_remove_handle(multi_, t.easy);
      curl_easy_cleanup(t.easy);
      t.easy = nullptr;
    }
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
  }

  // One pump a frame while anything is in flight; none when idle. The
  // ticket goes with the posted pump, so a pump dropped with its engine is
  // posted again on the next.
  void SchedulePump() {
    // The posted pump holds the only lasting reference to its ticket, so an unexpired ticket means
    // one is already waiting.
    if (!pumpTicket_.expired()) return;
    auto ticket = std::make_shared<int>(0);
    pumpTicket_ = ticket;
    std::weak_ptr<int> alive = life_;
    MainLoop::Post(0, [this, alive, ticket] {
      // Tested before any member is touched: the posted pump may outlive this object, and life_
      // ends with it.
      if (alive.expired()) return;
      // The running lambda still holds the ticket. Without this reset SchedulePump would take it
      // for a waiting pump, post none, and the remaining transfers would stand still.
      pumpTicket_.reset();
      Pump();
    });
  }

  void Pump() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    // In lockstep one pump carries every running transfer to its end, waiting up to 100 ms at a
    // time for activity; otherwise a pump does only what is ready.
    while (lockstep && running > 0) {
      curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
      curl_multi_perform(multi_, &running);
    }
    std::vector<std::unique_ptr<Transfer>> finished;
    int left = 0;
    // A message is only good until its handle is removed, so the result is settled here and
    // Release waits until the loop is over.
    while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
      if (m->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      Settle(*t, m->data.result);
      auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
      if (it != transfers_.end()) {
        finished.push_back(std::move(*it));
        transfers_.erase(it);
      }
    }
    // Posted before the callbacks, so a Send made from one of them finds the ticket and does not
    // post a second pump.
    if (!transfers_.empty()) SchedulePump();
    // The callbacks may send again: they run once the bookkeeping is done.
    for (auto& t : finished) {
      // curl's handles are freed even when the answer is then dropped because its loop is gone or
      // it has no callback.
      Release(*t);
      if (t->loop != MainLoop::Current() || !t->done) continue;
      t->done(std::move(t->response));
    }
  }

  // Turns curl's result into the response. A 204 leaves no error, while a 404 becomes HttpStatus
  // with its body kept. With maxRedirects 0 a 301 is not followed and ends as "HTTP 301".
  static void Settle(Transfer& t, CURLcode code) {
    WebResponse& r = t.response;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    // The error buffer is more exact than the general text for the code, but curl may leave it
    // empty.
    std::string detail = t.errors[0] ? t.errors : curl_easy_strerror(code);
    switch (code) {
      case CURLE_OK:
        if (status < 200 || status > 299) {
          r.error = WebError::HttpStatus;
          r.errorText = "HTTP " + std::to_string(status);
        }
        return;
      case CURLE_OPERATION_TIMEDOUT: r.error = WebError::Timeout; break;
      case CURLE_TOO_MANY_REDIRECTS: r.error = WebError::TooManyRedirects; break;
      case CURLE_FILESIZE_EXCEEDED: r.error = WebError::TooLarge; break;
      case CURLE_WRITE_ERROR: r.error = t.tooLarge ? WebError::TooLarge : WebError::Network; break;
      case CURLE_UNSUPPORTED_PROTOCOL:
      case CURLE_URL_MALFORMAT: r.error = WebError::Refused; break;
      default: r.error = WebError::Network; break;
    }
    // What arrived before the limit is thrown away; after other failures, such as a timeout, the
    // part received stays in the body.
    if (r.error == WebError::TooLarge) {
      r.body.clear();
      detail = "more than " + std::to_string(t.request.maxResponseBytes) + " bytes";
    }
    r.errorText = detail;
  }

  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::weak_ptr<int> pumpTicket_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<WebRequests> MakeWebRequests() { return std::make_unique<CurlWebRequests>(); }

}  // namespace pm
#endif
