/* Starts a program under the X server in DISPLAY and reports the time
 * since the start, in milliseconds, when its first top-level window is
 * mapped and when something is first drawn in it (the X server's DAMAGE
 * report), the program's resident memory then, in KiB, and its memory
 * 200 ms after that, once what it does after its first paint has run;
 * then ends the program. Nothing in the program is changed for it.
 *   window_timer PROGRAM [ARG...]
 * prints: MAPPED-MS PAINTED-MS PAINTED-KIB SETTLED-KIB                 */
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long rss_kib(pid_t pid)
{
    char path[64], line[256];
    long kib = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *f = fopen(path, "r");
    if (!f)
        return -1;
    while (fgets(line, sizeof line, f))
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    fclose(f);
    return kib;
}

static void on_alarm(int signal)
{
    (void)signal;
    fprintf(stderr, "window_timer: no window drawn within 10 s\n");
    _exit(1);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *x = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(x)) {
        fprintf(stderr, "no X server\n");
        return 1;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present) {
        fprintf(stderr, "the X server has no DAMAGE extension\n");
        return 1;
    }
    xcb_damage_query_version_reply_t *version =
        xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), NULL);
    free(version);
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    signal(SIGALRM, on_alarm);
    alarm(10);
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    xcb_generic_event_t *event;
    xcb_window_t shown = XCB_NONE;
    double mapped = 0;
    int status = 1;
    while ((event = xcb_wait_for_event(x))) {
        const int type = event->response_type & ~0x80;
        if (type == XCB_CREATE_NOTIFY) {
            /* Watched from its creation, so its first drawing is seen. */
            const xcb_create_notify_event_t *created = (const xcb_create_notify_event_t *)event;
            xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(x);
        } else if (type == XCB_MAP_NOTIFY && shown == XCB_NONE) {
            shown = ((const xcb_map_notify_event_t *)event)->window;
            mapped = now_ms() - start;
        } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY && shown != XCB_NONE
                   && ((const xcb_damage_notify_event_t *)event)->drawable == shown) {
            const double painted = now_ms() - start;
            const long painted_kib = rss_kib(child);
            /* What it does once it has drawn itself, run too. */
            usleep(200 * 1000);
            printf("%.1f %.1f %ld %ld\n", mapped, painted, painted_kib, rss_kib(child));
            status = 0;
            free(event);
            break;
        }
        free(event);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    xcb_disconnect(x);
    return status;
}
