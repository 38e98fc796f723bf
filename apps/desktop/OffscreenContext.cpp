/*
 * Sets up an EGL display and context with no surface, so all drawing goes to framebuffer objects.
 * Create makes a single-sampled target and, where the driver allows it, a multisampled one of the
 * same size. Frames are drawn into the multisampled target, and BindForReading copies it to the
 * single-sampled one before pixels are read. Without multisampling, both steps use the
 * single-sampled target. Each handle is stored as soon as it exists, so the destructor can undo a
 * Create that stopped halfway.
 */
#include "desktop/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "desktop/GlDriver.h"

namespace panmire {
namespace {
const char* EglErrorName(EGLint e) {
  switch (e) {
    case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
    case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
    case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
    case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
    case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
    case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
    case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
    default: return "EGL error";
  }
}

// With samples at 0 the storage is single-sampled. The names are handed back even when the
// framebuffer is incomplete, so the caller still has to delete them, and the new framebuffer stays
// bound.
bool MakeTarget(int w, int h, int samples, GLuint& fbo, GLuint& color, GLuint& depth) {
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glGenRenderbuffers(1, &depth);
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}
}  // namespace

OffscreenContext::~OffscreenContext() {
  // Create sets display_ only after eglInitialize succeeds, so an earlier failure leaves nothing
  // to undo.
  if (!display_) return;
  if (context_) {
    // The GL objects go first, because deleting them needs the context to be current. Names still
    // at 0 are ignored by GL.
    GLuint fbos[] = {msaaFbo_, resolveFbo_};
    GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_, resolveDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(4, rbs);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  eglTerminate(display_);
  eglReleaseThread();  // EGL's per-thread state would outlive us otherwise
}

bool OffscreenContext::Create(int width, int height, std::string& error) {
  width_ = width;
  height_ = height;
  KeepGlDriverLoaded();
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getDisplay) {
    error = "EGL has no eglGetPlatformDisplayEXT (need Mesa's EGL)";
    return false;
  }
  EGLDisplay d = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0, minor = 0;
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
    error = std::string("no surfaceless EGL display (") + EglErrorName(eglGetError()) + ")";
    return false;
  }
  // Stored before the remaining steps, so that the destructor terminates the display if one of
  // them fails.
  display_ = d;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(d, configAttribs, &config, 1, &count);
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // The attribute list leaves the surface type at EGL's default, a window, which a surfaceless
  // display may not offer. When no config matches, the context is made without one.
  EGLContext ctx = eglCreateContext(d, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error = std::string("cannot create a GL ES 3 context (") + EglErrorName(eglGetError()) + ")";
    return false;
  }
  context_ = ctx;
  if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    error = std::string("cannot use the GL ES 3 context (") + EglErrorName(eglGetError()) + ")";
    return false;
  }
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = std::min(4, static_cast<int>(maxSamples));
  if (!MakeTarget(width, height, 0, resolveFbo_, resolveColor_, resolveDepth_)) {
    error = "the offscreen framebuffer is incomplete";
    return false;
  }
  if (samples > 1 && !MakeTarget(width, height, samples, msaaFbo_, msaaColor_, msaaDepth_)) {
    // The renderbuffer names are kept for the destructor. With msaaFbo_ at 0, drawFramebuffer()
    // and BindForReading use the single-sampled target.
    glDeleteFramebuffers(1, &msaaFbo_);
    msaaFbo_ = 0;  // draw without multisampling
  }
  return true;
}

void OffscreenContext::BindForReading() {
  if (msaaFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving samples needs source and target rectangles of equal size. Depth is not copied. The
    // draw binding is left on resolveFbo_, so the next frame must bind its own target.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
}

std::string OffscreenContext::renderer() const {
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace panmire
