// Starts a program on the display and times, from outside, the top-level
// windows it maps, draws into and unmaps: an X client of its own that
// watches the root's children (SubstructureNotify), follows the drawing
// into each new one through the DAMAGE extension, and reads the clock as
// each event arrives. Times are milliseconds from the moment before the
// program's process was started.
//   corvanta-bench-mapwatch [--maps N] [--draws D] [--timeout MS] -- PROGRAM [ARGS...]
// Prints one line per change until N windows have mapped (1 by default)
// and D of them have been drawn into (0 by default), then ends the program
// (SIGTERM, then SIGKILL) and reaps it:
//   map MS WIDTHxHEIGHT WINDOW [override]
//   draw MS WINDOW            (the program's first drawing into the window)
//   unmap MS WINDOW
// Exit code 0 when all were seen, 1 when the time ran out or the program
// ended first, 2 on bad arguments or no display.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

int Usage()
{
    std::fprintf(stderr, "usage: corvanta-bench-mapwatch [--maps N] [--draws D] [--timeout MS] -- PROGRAM [ARGS...]\n");
    return 2;
}

void EndChild(pid_t child)
{
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child)
        return;
    kill(child, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(child, &status, WNOHANG) == child)
            return;
        usleep(20000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

class Watch {
public:
    Watch(xcb_connection_t* c, xcb_window_t root)
        : FC(c), FRoot(root), FIdMask(xcb_get_setup(c)->resource_id_mask)
    {
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        if (damage && damage->present) {
            FDamageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
            free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
        }
    }
    bool CanSeeDrawing() const { return FDamageEvent >= 0; }
    void Start() { FStart = Clock::now(); }
    int Maps() const { return FMaps; }
    int Draws() const { return FDraws; }

    void Handle(const xcb_generic_event_t* e)
    {
        const int type = e->response_type & 0x7F;
        // A synthetic event is a program's own word to the root, not a change.
        if (e->response_type & 0x80)
            return;
        if (type == XCB_CREATE_NOTIFY)
            Follow(reinterpret_cast<const xcb_create_notify_event_t*>(e));
        else if (type == XCB_MAP_NOTIFY)
            Mapped(reinterpret_cast<const xcb_map_notify_event_t*>(e));
        else if (type == XCB_UNMAP_NOTIFY)
            std::printf("unmap %.2f 0x%x\n", Ms(FStart), reinterpret_cast<const xcb_unmap_notify_event_t*>(e)->window);
        else if (type == FDamageEvent)
            Drawn(reinterpret_cast<const xcb_damage_notify_event_t*>(e));
    }

private:
    // A new top-level window of the program (the X client that made the
    // first one; a window manager's frames are not followed): its drawing
    // is followed from before its map.
    void Follow(const xcb_create_notify_event_t* e)
    {
        if (FDamageEvent < 0 || e->parent != FRoot)
            return;
        if (!FClient)
            FClient = e->window & ~FIdMask;
        if ((e->window & ~FIdMask) != FClient)
            return;
        const xcb_damage_damage_t damage = xcb_generate_id(FC);
        xcb_damage_create(FC, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        FDamages[damage] = e->window;
        xcb_flush(FC);
    }

    void Mapped(const xcb_map_notify_event_t* m)
    {
        const double at = Ms(FStart);
        xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(FC, xcb_get_geometry(FC, m->window), nullptr);
        std::printf("map %.2f %dx%d 0x%x%s\n", at, g ? g->width : 0, g ? g->height : 0, m->window,
                    m->override_redirect ? " override" : "");
        std::free(g);
        ++FMaps;
    }

    void Drawn(const xcb_damage_notify_event_t* d)
    {
        const auto it = FDamages.find(d->damage);
        if (it == FDamages.end())
            return;
        std::printf("draw %.2f 0x%x\n", Ms(FStart), it->second);
        // The first drawing only: the damage goes, and with it the reports.
        xcb_damage_destroy(FC, d->damage);
        xcb_flush(FC);
        FDamages.erase(it);
        ++FDraws;
    }

    xcb_connection_t* FC;
    xcb_window_t FRoot;
    std::uint32_t FIdMask;
    std::uint32_t FClient = 0;  // the program's windows' id base
    int FDamageEvent = -1;
    Clock::time_point FStart;
    int FMaps = 0;
    int FDraws = 0;
    std::map<xcb_damage_damage_t, xcb_window_t> FDamages;
};

}  // namespace

int main(int argc, char** argv)
{
    int maps = 1;
    int draws = 0;
    int timeoutMs = 30000;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc)
            return Usage();
        if (std::strcmp(argv[i], "--maps") == 0)
            maps = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--draws") == 0)
            draws = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--timeout") == 0)
            timeoutMs = std::atoi(argv[++i]);
        else
            return Usage();
    }
    if (i + 1 >= argc || maps < 1 || draws < 0)
        return Usage();
    char** program = argv + i + 1;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "corvanta-bench-mapwatch: cannot open the display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "corvanta-bench-mapwatch: cannot watch the root window\n");
        return 2;
    }
    Watch watch(c, root);
    if (draws > 0 && !watch.CanSeeDrawing()) {
        std::fprintf(stderr, "corvanta-bench-mapwatch: the display has no DAMAGE extension\n");
        return 2;
    }

    pid_t child = 0;
    watch.Start();
    if (const int err = posix_spawnp(&child, program[0], nullptr, nullptr, program, environ)) {
        std::fprintf(stderr, "corvanta-bench-mapwatch: cannot start %s: %s\n", program[0], std::strerror(err));
        return 2;
    }
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    Clock::time_point begun = Clock::now();
    const auto done = [&] { return watch.Maps() >= maps && watch.Draws() >= draws; };
    bool ended = false;
    while (!done() && !ended && Ms(begun) < timeoutMs && !xcb_connection_has_error(c)) {
        poll(&fd, 1, 20);
        while (!done()) {
            xcb_generic_event_t* e = xcb_poll_for_event(c);
            if (!e)
                break;
            watch.Handle(e);
            std::free(e);
        }
        int status = 0;
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    std::fflush(stdout);
    if (!ended)
        EndChild(child);
    xcb_disconnect(c);
    return done() ? 0 : 1;
}
