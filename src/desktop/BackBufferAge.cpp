/*
 * Finds how old the back buffer's contents are for the context current at the call. The first
 * query probes the platform and keeps its choice in source_; later ones go straight to the switch
 * and only read the age. That ties an object to the kind of context it was first asked under.
 */
#include "desktop/BackBufferAge.h"

#ifdef __EMSCRIPTEN__

namespace desktop {
// WebGL clears the canvas once the page shows it (no preserved drawing buffer).
int BackBufferAge::query() { return 0; }
}  // namespace desktop

#else

#include <epoxy/egl.h>
#include <epoxy/glx.h>

namespace desktop {

namespace {

// The library test comes first so that no EGL call runs where EGL is absent.
bool EglCurrent() { return epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT; }

}  // namespace

int BackBufferAge::query() {
  if (source_ == Source::NotAsked) {
    // Settled before probing: a first call that finds nothing, or no current context, answers 0
    // from then on.
    source_ = Source::Never;
    if (EglCurrent()) {
      EGLDisplay display = eglGetCurrentDisplay();
      EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
      EGLint behaviour = 0;
      EGLint largest = -1;  // only a pixel buffer answers this
      if (epoxy_has_egl_extension(display, "EGL_EXT_buffer_age")) {
        source_ = Source::EglAge;
      } else if ((eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE &&
                  behaviour == EGL_BUFFER_PRESERVED) ||
                 (eglQuerySurface(display, surface, EGL_LARGEST_PBUFFER, &largest) == EGL_TRUE && largest != -1)) {
        source_ = Source::Kept;
      }
    } else if (Display* display = glXGetCurrentDisplay()) {
      if (epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_EXT_buffer_age")) source_ = Source::GlxAge;
    }
  }
  switch (source_) {
    case Source::Kept: return 1;
    case Source::EglAge: {
      EGLint age = 0;
      if (eglQuerySurface(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW), EGL_BUFFER_AGE_EXT, &age) != EGL_TRUE)
        return 0;
      return age;
    }
    case Source::GlxAge: {
      unsigned age = 0;
      // Starting from 0, an age left unwritten reads as unknown.
      glXQueryDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), GLX_BACK_BUFFER_AGE_EXT, &age);
      return static_cast<int>(age);
    }
    case Source::NotAsked:
    case Source::Never: break;
  }
  return 0;
}

}  // namespace desktop

#endif
