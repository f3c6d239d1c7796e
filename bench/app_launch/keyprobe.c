// Times what a person sees after a key, from outside the program: the key goes in through the XTEST
// extension and the X server's DAMAGE extension reports where the window was drawn afterwards. The window is
// taken as two panes, the source at the left of `split` and the preview at its right, whatever program
// draws them, so the same probe measures any editor with a preview beside its text.
//
//   keyprobe WINDOW SPLIT keys COUNT KEY         one key at a time, after the window has been quiet: prints
//                                                "source_ms preview_ms" per key (-1: not drawn in 20 s)
//   keyprobe WINDOW SPLIT burst SECONDS RATE KEY keys at RATE per second: prints, per key, the time until
//                                                the source was next drawn
//   keyprobe WINDOW SPLIT shown CHORD            a chord (e.g. ctrl+2): prints the time until the preview
//                                                pane first shows something other than its background
//
// Build: cc -O2 -o keyprobe keyprobe.c -lX11 -lXtst -lXdamage
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Display* display;
static Window window;
static int damageEvent;
static int split;
static int width, height;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The next damaged rectangle within `timeout` ms: 1 in the source pane, 2 in the preview, 3 both; 0 none.
static int nextDamage(double timeout) {
    const double until = now() + timeout;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const XDamageNotifyEvent* damage = (XDamageNotifyEvent*)&event;
            const int left = damage->area.x, right = damage->area.x + damage->area.width;
            // Narrow strips at the preview's edge are its scroll bar moving, not its content.
            const int wide = damage->area.width >= 40;
            return (left < split ? 1 : 0) | (right > split && wide ? 2 : 0);
        }
        const double left = until - now();
        if (left <= 0) return 0;
        struct timespec pause = {0, 1000000};
        nanosleep(&pause, NULL);
    }
}

// Waits until nothing was drawn for `quiet` ms (at most 30 s).
static void settle(double quiet) {
    const double limit = now() + 30000;
    while (nextDamage(quiet) != 0 && now() < limit) {
    }
}

static void key(KeySym symbol, int down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
    XFlush(display);
}

static void press(KeySym symbol) {
    key(symbol, True);
    key(symbol, False);
}

// Whether the preview pane shows more than one colour in more than a few pixels.
static int previewShowsSomething(void) {
    XImage* image = XGetImage(display, window, split + 8, 8, (unsigned)(width - split - 24), (unsigned)(height - 16), AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long background = XGetPixel(image, image->width / 2, image->height - 2);
    long differing = 0;
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2)
            if (XGetPixel(image, x, y) != background) differing++;
    XDestroyImage(image);
    return differing > 200;
}

static KeySym symbolOf(const char* name) {
    const KeySym symbol = XStringToKeysym(name);
    if (symbol == NoSymbol) {
        fprintf(stderr, "unknown key %s\n", name);
        exit(2);
    }
    return symbol;
}

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "usage: keyprobe WINDOW SPLIT keys COUNT KEY | burst SECONDS RATE KEY | shown CHORD\n");
        return 2;
    }
    display = XOpenDisplay(NULL);
    if (!display) return 2;
    int error, major, minor;
    if (!XDamageQueryExtension(display, &damageEvent, &error) || !XTestQueryExtension(display, &error, &error, &major, &minor)) {
        fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    window = (Window)strtoul(argv[1], NULL, 0);
    split = atoi(argv[2]);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    if (strcmp(argv[3], "keys") == 0 && argc >= 6) {
        const int count = atoi(argv[4]);
        const KeySym symbol = symbolOf(argv[5]);
        for (int n = 0; n < count; n++) {
            settle(250);
            const double start = now();
            press(symbol);
            double source = -1, preview = -1;
            while ((source < 0 || preview < 0) && now() - start < 20000) {
                const int where = nextDamage(20000 - (now() - start));
                if ((where & 1) && source < 0) source = now() - start;
                if ((where & 2) && preview < 0) preview = now() - start;
            }
            printf("%.1f %.1f\n", source, preview);
            fflush(stdout);
        }
    } else if (strcmp(argv[3], "burst") == 0 && argc >= 7) {
        const double seconds = atof(argv[4]), rate = atof(argv[5]);
        const KeySym symbol = symbolOf(argv[6]);
        settle(250);
        const int total = (int)(seconds * rate);
        double* sent = calloc((size_t)total, sizeof *sent);
        int pressed = 0, answered = 0;
        const double start = now();
        while (answered < total && now() - start < seconds * 1000 + 20000) {
            const double due = start + pressed * 1000.0 / rate;
            if (pressed < total && now() >= due) {
                sent[pressed++] = now();
                press(symbol);
            }
            const int where = nextDamage(pressed < total ? due + 1000.0 / rate - now() : 100);
            // Each drawing of the source answers every key sent before it that is still unanswered.
            if (where & 1) {
                const double at = now();
                for (; answered < pressed; answered++) printf("%.1f\n", at - sent[answered]);
                fflush(stdout);
            }
        }
        free(sent);
    } else if (strcmp(argv[3], "shown") == 0) {
        // A chord: modifiers and a key joined by "+".
        KeySym chord[4];
        int keys = 0;
        for (char* part = strtok(argv[4], "+"); part && keys < 4; part = strtok(NULL, "+"))
            chord[keys++] = strcmp(part, "ctrl") == 0 ? XK_Control_L : strcmp(part, "shift") == 0 ? XK_Shift_L : symbolOf(part);
        settle(500);
        const double start = now();
        for (int k = 0; k < keys; k++) key(chord[k], True);
        for (int k = keys - 1; k >= 0; k--) key(chord[k], False);
        double shown = -1;
        while (shown < 0 && now() - start < 60000) {
            if ((nextDamage(60000 - (now() - start)) & 2) && previewShowsSomething()) shown = now() - start;
        }
        printf("%.1f\n", shown);
    } else {
        fprintf(stderr, "unknown mode %s\n", argv[3]);
        return 2;
    }
    XCloseDisplay(display);
    return 0;
}
