// Times what a person sees after a key, from outside the program: the key goes in through the XTEST
// extension, the X server's DAMAGE extension says when the window was drawn afterwards, and a look at the
// pixels (MIT-SHM) says which pane changed: a pane counts as drawn when what it shows differs from what it
// showed before, so a program that redraws its whole window each frame is measured as fairly as one that
// redraws only what changed. The window is taken as two panes, the source at the left of `split` and the
// preview at its right, whatever program draws them, so the same probe measures any editor with a preview
// beside its text. SPLIT may name a band too, "X,TOP,BOTTOM": only what lies between TOP and BOTTOM is
// looked at (not a header, nor a status bar that counts words). A time is taken when the drawing is
// reported, before the pixels are read.
//
//   keyprobe WINDOW SPLIT keys COUNT KEY         one key at a time, after the window has been quiet: prints
//                                                "source_ms preview_ms" per key (-1: not drawn in 10 s);
//                                                no key starts after two minutes. The preview has shown a
//                                                key when it last changed before 500 ms without a change:
//                                                its final picture, not its first changed pixel. With
//                                                KEYPROBE_SHOWN_LOG naming the file of the program's
//                                                rendering hook ("MS REVISION LENGTH" lines, see
//                                                PreviewProbe.h), the key counts as shown only once the page
//                                                rendered a text one unit longer than before it (-1 when
//                                                it never did: a key that types nothing). With
//                                                KEYPROBE_AT_ONCE set, the first key does not wait for quiet
//   keyprobe WINDOW SPLIT burst SECONDS RATE KEY keys at RATE per second: prints, per key, the time until
//                                                the source pane next changed (-1: not within 20 s after
//                                                the last key)
//   keyprobe WINDOW SPLIT shown CHORD            a chord (e.g. ctrl+2): prints the time until the preview
//                                                pane first shows something that is neither its background
//                                                nor what was there before the chord (-1: not in 60 s)
//
// With KEYPROBE_TRACE set, every damaged rectangle is written to standard error (to find the panes).
//
// Build: cc -O2 -o keyprobe keyprobe.c -lX11 -lXext -lXtst -lXdamage
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

static Display* display;
static Window window;
static int damageEvent;
static int split, bandTop, bandBottom;
static int width, height;
static int trace;

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// A pane and the last two looks at it: `shown` is what it showed last, the other is for the next look.
typedef struct {
    int x, y, width, height;
    XImage* looks[2];
    XShmSegmentInfo segments[2];
    int shown;
} Pane;

enum { sourcePane = 1, previewPane = 2 };
static Pane panes[2];

static XImage* sharedImage(XShmSegmentInfo* segment, int w, int h) {
    XImage* image = XShmCreateImage(display, DefaultVisual(display, DefaultScreen(display)),
                                    (unsigned)DefaultDepth(display, DefaultScreen(display)), ZPixmap, NULL, segment,
                                    (unsigned)w, (unsigned)h);
    segment->shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * (size_t)image->height, IPC_CREAT | 0600);
    segment->shmaddr = image->data = shmat(segment->shmid, NULL, 0);
    segment->readOnly = False;
    XShmAttach(display, segment);
    XSync(display, False);
    shmctl(segment->shmid, IPC_RMID, NULL);  // gone once both ends detach, even if this process is killed
    return image;
}

static void paneInit(Pane* pane, int x, int y, int w, int h) {
    pane->x = x;
    pane->y = y;
    pane->width = w;
    pane->height = h;
    for (int n = 0; n < 2; n++) pane->looks[n] = sharedImage(&pane->segments[n], w, h);
    pane->shown = 0;
    XShmGetImage(display, window, pane->looks[0], x, y, AllPlanes);
}

// Looks at the pane again: whether it shows something else than at the last look.
static int paneChanged(Pane* pane) {
    XImage* next = pane->looks[1 - pane->shown];
    XShmGetImage(display, window, next, pane->x, pane->y, AllPlanes);
    const size_t size = (size_t)next->bytes_per_line * (size_t)next->height;
    if (memcmp(next->data, pane->looks[pane->shown]->data, size) == 0) return 0;
    pane->shown = 1 - pane->shown;
    return 1;
}

// Which panes a damaged rectangle touches.
static int panesOf(const XRectangle* area) {
    if (trace) fprintf(stderr, "%.1f damage %d,%d %ux%u\n", now(), area->x, area->y, area->width, area->height);
    int touched = 0;
    for (int n = 0; n < 2; n++) {
        const Pane* pane = &panes[n];
        if (area->x < pane->x + pane->width && area->x + area->width > pane->x && area->y < pane->y + pane->height &&
            area->y + area->height > pane->y)
            touched |= 1 << n;
    }
    return touched;
}

static double drawnAt;  // when the drawing that nextChange last reported was reported

// The panes that changed in the next drawing within `timeout` ms (sourcePane | previewPane); 0 none. All
// drawing reported by then is taken together, so a look is not spent on each rectangle.
static int nextChange(double timeout) {
    const double until = now() + timeout;
    for (;;) {
        int touched = 0;
        double at = 0;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damageEvent + XDamageNotify) continue;
            const int pane = panesOf(&((XDamageNotifyEvent*)&event)->area);
            if (pane && !touched) at = now();
            touched |= pane;
        }
        int changed = 0;
        for (int n = 0; n < 2; n++)
            if ((touched & (1 << n)) && paneChanged(&panes[n])) changed |= 1 << n;
        if (changed) {
            drawnAt = at;
            return changed;
        }
        if (now() >= until) return 0;
        struct timespec pause = {0, 500000};
        nanosleep(&pause, NULL);
    }
}

// Waits until nothing changed for `quiet` ms (at most 30 s).
static void settle(double quiet) {
    const double limit = now() + 30000;
    while (nextChange(quiet) != 0 && now() < limit) {
    }
}

// The rendering hook's log: the time it last reported a text of at least `length` units, or -1.
static const char* shownLog;
static double renderedAt(long length) {
    FILE* log = fopen(shownLog, "r");
    if (!log) return -1;
    double at = -1, time;
    long revision, size;
    while (fscanf(log, "%lf %ld %ld", &time, &revision, &size) == 3)
        if (size >= length && at < 0) at = time;
    fclose(log);
    return at;
}

// The length of the text the page rendered last, by the hook's log; -1 without one.
static long renderedLength(void) {
    FILE* log = shownLog ? fopen(shownLog, "r") : NULL;
    if (!log) return -1;
    double time;
    long revision, size, last = -1;
    while (fscanf(log, "%lf %ld %ld", &time, &revision, &size) == 3) last = size;
    fclose(log);
    return last;
}

static void key(KeySym symbol, int down) {
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), down, CurrentTime);
    XFlush(display);
}

static void press(KeySym symbol) {
    key(symbol, True);
    key(symbol, False);
}

// Whether the preview pane shows, in more than a few pixels, something that is neither its background nor
// what `before` showed there (a pane that still shows the text of the window before the chord shows nothing).
static int previewShowsSomething(const XImage* before) {
    const XImage* image = panes[1].looks[panes[1].shown];
    const unsigned long background = XGetPixel((XImage*)image, image->width / 2, image->height - 2);
    long differing = 0;
    for (int y = 0; y < image->height; y += 2)
        for (int x = 0; x < image->width; x += 2) {
            const unsigned long pixel = XGetPixel((XImage*)image, x, y);
            if (pixel != background && pixel != XGetPixel((XImage*)before, x, y)) differing++;
        }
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
    if (!XDamageQueryExtension(display, &damageEvent, &error) ||
        !XTestQueryExtension(display, &error, &error, &major, &minor) || !XShmQueryExtension(display)) {
        fprintf(stderr, "the X server lacks DAMAGE, XTEST or MIT-SHM\n");
        return 2;
    }
    trace = getenv("KEYPROBE_TRACE") != NULL;
    window = (Window)strtoul(argv[1], NULL, 0);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    width = attributes.width;
    height = attributes.height;
    bandTop = 0;
    bandBottom = height;
    sscanf(argv[2], "%d,%d,%d", &split, &bandTop, &bandBottom);
    if (bandBottom > height) bandBottom = height;
    // The preview pane leaves out a margin at its left and its scroll bar at its right.
    paneInit(&panes[0], 0, bandTop, split, bandBottom - bandTop);
    paneInit(&panes[1], split + 8, bandTop, width - split - 32, bandBottom - bandTop);
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    if (strcmp(argv[3], "keys") == 0 && argc >= 6) {
        const int count = atoi(argv[4]);
        const KeySym symbol = symbolOf(argv[5]);
        const double began = now();
        // A program that takes seconds per key is not waited for to the end: two minutes say enough.
        shownLog = getenv("KEYPROBE_SHOWN_LOG");
        // KEYPROBE_AT_ONCE: the first key goes in at once, whether or not the window is quiet.
        const int atOnce = getenv("KEYPROBE_AT_ONCE") != NULL;
        for (int n = 0; n < count && now() - began < 120000; n++) {
            if (n > 0 || !atOnce) settle(250);
            const long expected = renderedLength() + 1;
            const double start = now();
            press(symbol);
            double source = -1, last = -1, rendered = -1;
            // Until the preview was quiet for 500 ms after its last change (and the page rendered the key).
            while (now() - start < 10000) {
                const double waited = last < 0 ? 10000 - (now() - start) : 500;
                const int changed = nextChange(waited);
                if ((changed & sourcePane) && source < 0) source = drawnAt - start;
                if (changed & previewPane) last = drawnAt - start;
                if (shownLog && rendered < 0 && expected > 0) {
                    const double at = renderedAt(expected);
                    if (at >= 0) rendered = at - start;
                }
                const int confirmed = !shownLog || expected <= 0 || rendered >= 0;
                if (!(changed & previewPane) && last >= 0 && confirmed && now() - start - last >= 500) break;
                if (changed == 0 && last < 0 && source >= 0 && now() - start >= 10000) break;
            }
            double preview = last;
            if (shownLog && expected > 0) preview = rendered < 0 ? -1 : (rendered > last ? rendered : last);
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
            if (pressed < total && now() >= start + pressed * 1000.0 / rate) {
                sent[pressed++] = now();
                press(symbol);
            }
            // Waits for drawing only until the next key is due, so that keys keep their rate.
            const double due = start + pressed * 1000.0 / rate;
            const int changed = nextChange(pressed < total ? (due > now() ? due - now() : 0) : 100);
            // Each change of the source answers every key sent before it that is still unanswered.
            if (changed & sourcePane) {
                for (; answered < pressed && sent[answered] <= drawnAt; answered++)
                    printf("%.1f\n", drawnAt - sent[answered]);
                fflush(stdout);
            }
        }
        for (; answered < total; answered++) printf("-1\n");
        free(sent);
    } else if (strcmp(argv[3], "shown") == 0) {
        // A chord: modifiers and a key joined by "+".
        KeySym chord[4];
        int keys = 0;
        for (char* part = strtok(argv[4], "+"); part && keys < 4; part = strtok(NULL, "+"))
            chord[keys++] = strcmp(part, "ctrl") == 0    ? XK_Control_L
                            : strcmp(part, "shift") == 0 ? XK_Shift_L
                                                         : symbolOf(part);
        settle(500);
        XImage* before =
            XSubImage(panes[1].looks[panes[1].shown], 0, 0, (unsigned)panes[1].width, (unsigned)panes[1].height);
        const double start = now();
        for (int k = 0; k < keys; k++) key(chord[k], True);
        for (int k = keys - 1; k >= 0; k--) key(chord[k], False);
        double shown = -1;
        while (shown < 0 && now() - start < 60000) {
            if ((nextChange(60000 - (now() - start)) & previewPane) && previewShowsSomething(before))
                shown = drawnAt - start;
        }
        printf("%.1f\n", shown);
        XDestroyImage(before);
    } else {
        fprintf(stderr, "unknown mode %s\n", argv[3]);
        return 2;
    }
    for (int n = 0; n < 2; n++)
        for (int k = 0; k < 2; k++) XShmDetach(display, &panes[n].segments[k]);
    XCloseDisplay(display);
    return 0;
}
