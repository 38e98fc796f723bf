// The web build's requests: Emscripten's fetch (an XMLHttpRequest in the
// page). The browser follows redirects itself (up to its own limit) and
// applies the page's cross-origin rules; the answer's size is checked as it
// arrives and a transfer that grows too large is stopped.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

#include "platform/services/MainLoop.h"
#include "platform/services/WebRequest.h"

namespace pm {
namespace {

struct Pending {
  WebRequest request;
  std::vector<const char*> headers;  // name, value, ..., null (pointing into `request`)
  WebDone done;
  uint64_t loop = 0;
  double started = 0;
  bool tooLarge = false;
  bool closing = false;
  std::weak_ptr<int> alive;
  size_t* inFlight = nullptr;
};

void Deliver(Pending* p, WebResponse r) {
  if (!p->alive.expired()) --*p->inFlight;
  if (!p->alive.expired() && p->loop == MainLoop::Current() && p->done) AnswerLater(std::move(p->done), std::move(r));
  delete p;
}

void Close(emscripten_fetch_t* f, Pending* p) {
  p->closing = true;
  emscripten_fetch_close(f);
}

void OnSuccess(emscripten_fetch_t* f) {
  auto* p = static_cast<Pending*>(f->userData);
  WebResponse r;
  r.status = f->status;
  if (f->numBytes > p->request.maxResponseBytes) {
    r.error = WebError::TooLarge;
    r.errorText = "more than " + std::to_string(p->request.maxResponseBytes) + " bytes";
  } else {
    r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  }
  Close(f, p);
  Deliver(p, std::move(r));
}

void OnError(emscripten_fetch_t* f) {
  auto* p = static_cast<Pending*>(f->userData);
  WebResponse r;
  if (p->tooLarge) {
    r.error = WebError::TooLarge;
    r.errorText = "more than " + std::to_string(p->request.maxResponseBytes) + " bytes";
  } else if (f->status != 0 && f->status != static_cast<unsigned short>(-1)) {
    r.status = f->status;
    r.error = WebError::HttpStatus;
    r.errorText = "HTTP " + std::to_string(f->status);
    if (f->numBytes <= p->request.maxResponseBytes) r.body.assign(f->data, static_cast<size_t>(f->numBytes));
  } else {
    // The page is not told why (a refused connection, a cross-origin refusal, a redirect loop) except by the clock.
    double elapsed = (emscripten_get_now() - p->started) / 1000.0;
    r.error = elapsed >= p->request.timeoutSeconds * 0.95 ? WebError::Timeout : WebError::Network;
    r.errorText = r.error == WebError::Timeout ? "no answer in time" : "the browser could not fetch it";
  }
  if (!p->closing) Close(f, p);
  Deliver(p, std::move(r));
}

void OnProgress(emscripten_fetch_t* f) {
  auto* p = static_cast<Pending*>(f->userData);
  if (p->tooLarge) return;
  if (f->totalBytes <= p->request.maxResponseBytes && f->dataOffset + f->numBytes <= p->request.maxResponseBytes)
    return;
  p->tooLarge = true;
  // Stop the download itself, then close: closing a fetch in flight reports it through OnError.
  EM_ASM(
      {
        var xhr = Fetch.xhrs[$0 - 1];
        if (xhr) xhr.abort();
      },
      f->id);
  Close(f, p);
}

class FetchWebRequests : public WebRequests {
 public:
  void Send(WebRequest request, WebDone done) override {
    if (std::string why = RefuseReason(request); !why.empty()) {
      RefuseLater(std::move(done), std::move(why));
      return;
    }
    auto* p = new Pending();
    p->request = std::move(request);
    p->done = std::move(done);
    p->loop = MainLoop::Current();
    p->started = emscripten_get_now();
    p->alive = life_;
    p->inFlight = &inFlight_;
    for (const auto& [name, value] : p->request.headers) {
      p->headers.push_back(name.c_str());
      p->headers.push_back(value.c_str());
    }
    p->headers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, p->request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(p->request.timeoutSeconds * 1000);
    attr.requestHeaders = p->headers.data();
    if (p->request.method == "POST") {
      attr.requestData = p->request.body.data();
      attr.requestDataSize = p->request.body.size();
    }
    attr.userData = p;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    ++inFlight_;
    emscripten_fetch(&attr, p->request.url.c_str());
  }

  size_t InFlight() const override { return inFlight_; }

 private:
  size_t inFlight_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<WebRequests> MakeWebRequests() { return std::make_unique<FetchWebRequests>(); }

}  // namespace pm
#endif
