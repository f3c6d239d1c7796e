// Times a key typed into a window as a person sees it: the key goes in through the XTEST extension, then the
// pixels of a small box (the caret's neighbourhood, where the typed character must appear) are read until they
// differ from what they showed before the key. Plain XGetImage, no shared memory, so it works on any X server.
//
//   caretprobe WINDOW X Y WIDTH HEIGHT COUNT KEY   prints the milliseconds per key (-1: nothing drawn in 30 s),
//                                                  then the median
//
// Build: cc -O2 -o caretprobe caretprobe.c -lX11 -lXtst
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

static int compare(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

static XImage* look(Display* display, Window window, int x, int y, int w, int h) {
    return XGetImage(display, window, x, y, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
}

static int same(const XImage* a, const XImage* b) {
    return memcmp(a->data, b->data, (size_t)a->bytes_per_line * (size_t)a->height) == 0;
}

int main(int argc, char** argv) {
    if (argc != 8) {
        fprintf(stderr, "usage: caretprobe WINDOW X Y WIDTH HEIGHT COUNT KEY\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int x = atoi(argv[2]), y = atoi(argv[3]), w = atoi(argv[4]), h = atoi(argv[5]), count = atoi(argv[6]);
    const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(argv[7]));
    double* times = calloc((size_t)count, sizeof(double));
    for (int n = 0; n < count; n++) {
        // Quiet first: the box shows the same twice in a row, half a second apart.
        XImage* before = look(display, window, x, y, w, h);
        for (;;) {
            struct timespec pause = {0, 500 * 1000 * 1000};
            nanosleep(&pause, NULL);
            XImage* again = look(display, window, x, y, w, h);
            const int quiet = same(before, again);
            XDestroyImage(before);
            before = again;
            if (quiet) break;
        }
        const double start = now();
        XTestFakeKeyEvent(display, key, True, 0);
        XTestFakeKeyEvent(display, key, False, 0);
        XFlush(display);
        times[n] = -1;
        while (now() - start < 30000) {
            XImage* after = look(display, window, x, y, w, h);
            const int changed = !same(before, after);
            XDestroyImage(after);
            if (changed) {
                times[n] = now() - start;
                break;
            }
        }
        XDestroyImage(before);
        printf("%.1f\n", times[n]);
        fflush(stdout);
    }
    qsort(times, (size_t)count, sizeof(double), compare);
    printf("median %.1f ms\n", times[count / 2]);
    XCloseDisplay(display);
    return 0;
}
