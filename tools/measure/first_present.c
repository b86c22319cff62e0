/* Loaded into the game with LD_PRELOAD by tools/measure-frames.sh: notes the wall-clock time
 * at which the first frame reached the window (the first SDL_RenderPresent,
 * SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects to return) in the file named by
 * SLOTS_FIRST_PRESENT_FILE, so the launch time can be measured from outside, the same way
 * for every build of the game. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;
typedef struct SDL_Window SDL_Window;

static void noteFirstFrame(void) {
  static int noted;
  if (noted) return;
  noted = 1;
  const char* file = getenv("SLOTS_FIRST_PRESENT_FILE");
  if (!file) return;
  struct timespec t;
  clock_gettime(CLOCK_REALTIME, &t);
  FILE* out = fopen(file, "w");
  if (!out) return;
  fprintf(out, "%lld.%09ld\n", (long long)t.tv_sec, t.tv_nsec);
  fclose(out);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  noteFirstFrame();
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
  static int (*real)(SDL_Window*);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int result = real(window);
  noteFirstFrame();
  return result;
}

typedef struct SDL_Rect SDL_Rect;

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
  static int (*real)(SDL_Window*, const SDL_Rect*, int);
  if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int result = real(window, rects, count);
  noteFirstFrame();
  return result;
}
