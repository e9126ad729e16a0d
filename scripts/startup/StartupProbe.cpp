/* Starts a program under the X display of $DISPLAY and reports what its start costs:
       ravix_startup_probe <window name> <idle> <tab list> <page area> [<tab idle>] -- program [arguments]
   <idle>: "from,to", seconds after the start between which the idle CPU is taken ("-": none);
   <tab list>: "x,y;x,y;..." points in the window to click, one per tab ("-": none);
   <page area>: "x,y,w,h", the part of the window a tab switch draws anew;
   <tab idle>: "settle,seconds": after the tab switches each tab is clicked once more and the
   idle CPU taken over the seconds that follow the settling time.
   Prints, one "name value" per line: viewable-s (start to the named window being mapped),
   cpu-at-viewable-s, rss-mb (5 s after the start), idle-cpu-percent (of one core), then tab-ms
   per tab (button press to the page area having been drawn over), then with <tab idle>
   "tab-idle-cpu-percent <tab number> <percent>" per tab, and ends the program. Each idle window
   is also printed at the monotonic clock's times ("idle-window <from> <to>", "tab-idle-window
   <tab number> <from> <to>"), and with RAVIX_PROBE_IDLE_SLICES=<seconds> the idle window's CPU
   slice by slice ("idle-slice <from> <to> <cpu seconds>"). The pointer rests outside the
   window while the program idles, and all its threads then run on one core:
   RAVIX_PROBE_CORE, or else of those this probe may use the one that handled the fewest
   interrupts over half a second (also printed alone by "ravix_startup_probe --quietest-core").
   On a virtual machine, wake-ups that cross cores cost a program twice as much in one run as in
   the next, and the same wake-ups cost up to twice as much on one core as on another, so two
   idle programs compare only on one core at one time. */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sched.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr double rssAt = 5.0, paintTimeout = 10.0;

double now()
{
    timespec t {};
    clock_gettime (CLOCK_MONOTONIC, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

struct Area
{
    int x = 0, y = 0, w = 0, h = 0;

    long overlap (int ox, int oy, int ow, int oh) const
    {
        const int left = std::max (x, ox), top = std::max (y, oy);
        const int right = std::min (x + w, ox + ow), bottom = std::min (y + h, oy + oh);
        return right > left && bottom > top ? (long) (right - left) * (bottom - top) : 0;
    }
};

std::vector<std::pair<int, int>> parsePoints (const std::string& text)
{
    std::vector<std::pair<int, int>> points;
    size_t start = 0;
    while (start < text.size() && text != "-")
    {
        auto end = text.find (';', start);
        if (end == std::string::npos)
            end = text.size();
        int x = 0, y = 0;
        if (std::sscanf (text.substr (start, end - start).c_str(), "%d,%d", &x, &y) == 2)
            points.emplace_back (x, y);
        start = end + 1;
    }
    return points;
}

// Seconds of CPU the process and its threads used so far.
double cpuSeconds (pid_t pid)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%d/stat", (int) pid);
    FILE* f = std::fopen (path, "r");
    if (f == nullptr)
        return 0.0;
    char line[4096] = {};
    const auto got = std::fread (line, 1, sizeof (line) - 1, f);
    std::fclose (f);
    line[got] = 0;
    // The fields after the command name, which sits in parentheses and may hold spaces.
    const char* rest = std::strrchr (line, ')');
    unsigned long user = 0, system = 0;
    if (rest == nullptr
        || std::sscanf (rest + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2)
        return 0.0;
    return (double) (user + system) / (double) sysconf (_SC_CLK_TCK);
}

// CPU time of the program's threads that run now, to the nanosecond: an idle program uses a
// few ticks of /proc's 10 ms a second, too coarse to compare two idle programs over seconds.
double runningThreadsCpuSeconds (pid_t pid)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%d/task", (int) pid);
    DIR* tasks = opendir (path);
    if (tasks == nullptr)
        return 0.0;
    unsigned long long total = 0;
    while (const dirent* entry = readdir (tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        char statPath[300];
        std::snprintf (statPath, sizeof (statPath), "%s/%s/schedstat", path, entry->d_name);
        if (FILE* f = std::fopen (statPath, "r"))
        {
            unsigned long long onCpu = 0;
            if (std::fscanf (f, "%llu", &onCpu) == 1)
                total += onCpu;
            std::fclose (f);
        }
    }
    closedir (tasks);
    return (double) total / 1e9;
}

// Interrupts handled so far by each core (/proc/interrupts, one column a core).
std::vector<unsigned long long> interruptsPerCore()
{
    std::vector<unsigned long long> totals;
    std::vector<int> cores;
    FILE* f = std::fopen ("/proc/interrupts", "r");
    if (f == nullptr)
        return totals;
    char line[4096];
    if (std::fgets (line, sizeof (line), f) != nullptr)
        for (char* at = std::strstr (line, "CPU"); at != nullptr; at = std::strstr (at + 3, "CPU"))
            cores.push_back (std::atoi (at + 3));
    for (const int core : cores)
        if (core >= 0 && (size_t) core >= totals.size())
            totals.resize ((size_t) core + 1, 0);
    while (std::fgets (line, sizeof (line), f) != nullptr)
    {
        char* at = std::strchr (line, ':');
        for (size_t i = 0; at != nullptr && i < cores.size(); ++i)
        {
            char* end = nullptr;
            const auto count = std::strtoull (at + 1, &end, 10);
            if (end == at + 1)
                break;
            if (cores[i] >= 0)
                totals[(size_t) cores[i]] += count;
            at = end;
        }
    }
    std::fclose (f);
    return totals;
}

// The core of `allowed` that handled the fewest interrupts between the two counts: one that
// serves a disk or network device charges its interrupts to whatever runs on it, which on the
// virtual machine doubled an idle program's CPU.
int quietestCore (const cpu_set_t& allowed, const std::vector<unsigned long long>& before,
                  const std::vector<unsigned long long>& after)
{
    int best = -1;
    unsigned long long fewest = 0;
    for (int core = 0; core < CPU_SETSIZE; ++core)
    {
        if (! CPU_ISSET (core, &allowed))
            continue;
        const auto handled = (size_t) core < after.size() && (size_t) core < before.size()
                                 ? after[(size_t) core] - before[(size_t) core]
                                 : 0;
        if (best < 0 || handled < fewest)
        {
            best = core;
            fewest = handled;
        }
    }
    return best < 0 ? 0 : best;
}

// Sets the cores every thread of the program may run on; threads made later inherit it.
void setProgramCores (pid_t pid, const cpu_set_t& cores)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%d/task", (int) pid);
    DIR* tasks = opendir (path);
    if (tasks == nullptr)
        return;
    while (const dirent* entry = readdir (tasks))
        if (entry->d_name[0] != '.')
            sched_setaffinity ((pid_t) std::atoi (entry->d_name), sizeof (cores), &cores);
    closedir (tasks);
}

double residentMegabytes (pid_t pid)
{
    char path[64];
    std::snprintf (path, sizeof (path), "/proc/%d/status", (int) pid);
    FILE* f = std::fopen (path, "r");
    if (f == nullptr)
        return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets (line, sizeof (line), f) != nullptr)
        if (std::sscanf (line, "VmRSS: %lf kB", &kb) == 1)
            break;
    std::fclose (f);
    return kb / 1024.0;
}

std::string windowName (Display* display, Window window)
{
    const Atom utf8 = XInternAtom (display, "UTF8_STRING", False);
    for (const Atom property : { XInternAtom (display, "_NET_WM_NAME", False), (Atom) XA_WM_NAME })
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty (display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                                &after, &data)
                == Success
            && data != nullptr)
        {
            std::string name ((const char*) data, count);
            XFree (data);
            if (! name.empty() && (type == utf8 || type == XA_STRING))
                return name;
        }
    }
    return {};
}

// Waits for the next event until the deadline; false when none came.
bool nextEvent (Display* display, XEvent& event, double deadline)
{
    while (XPending (display) == 0)
    {
        const double left = deadline - now();
        if (left <= 0)
            return false;
        pollfd p { ConnectionNumber (display), POLLIN, 0 };
        poll (&p, 1, (int) (left * 1000.0) + 1);
    }
    XNextEvent (display, &event);
    return true;
}

void drainUntil (Display* display, double deadline)
{
    XEvent event;
    while (nextEvent (display, event, deadline))
    {}
}

void endProgram (pid_t pid)
{
    kill (pid, SIGTERM);
    for (int i = 0; i < 50; ++i)
    {
        if (waitpid (pid, nullptr, WNOHANG) == pid)
            return;
        usleep (100000);
    }
    kill (pid, SIGKILL);
    waitpid (pid, nullptr, 0);
}
} // namespace

int main (int argc, char** argv)
{
    cpu_set_t allCores;
    CPU_ZERO (&allCores);
    if (sched_getaffinity (0, sizeof (allCores), &allCores) != 0)
        CPU_SET (0, &allCores);
    if (argc == 2 && std::strcmp (argv[1], "--quietest-core") == 0)
    {
        const auto before = interruptsPerCore();
        usleep (500000);
        std::printf ("%d\n", quietestCore (allCores, before, interruptsPerCore()));
        return 0;
    }
    const int dashes = argc > 6 && std::strcmp (argv[5], "--") == 0   ? 5
                       : argc > 7 && std::strcmp (argv[6], "--") == 0 ? 6
                                                                      : 0;
    if (dashes == 0)
    {
        std::fprintf (stderr,
                      "usage: %s <window name> <idle> <tab list> <page area> [<tab idle>] -- program [arguments]\n",
                      argv[0]);
        return 2;
    }
    double tabSettle = 0.0, tabIdle = 0.0;
    const bool measureTabIdle = dashes == 6 && std::sscanf (argv[5], "%lf,%lf", &tabSettle, &tabIdle) == 2
                                && tabIdle > 0.0;
    const std::string wanted = argv[1];
    double idleFrom = 0.0, idleTo = 0.0;
    const bool measureIdle = std::sscanf (argv[2], "%lf,%lf", &idleFrom, &idleTo) == 2 && idleTo > idleFrom;
    const auto tabs = parsePoints (argv[3]);
    Area page;
    std::sscanf (argv[4], "%d,%d,%d,%d", &page.x, &page.y, &page.w, &page.h);

    Display* display = XOpenDisplay (nullptr);
    int damageEvent = 0, damageError = 0;
    if (display == nullptr || ! XDamageQueryExtension (display, &damageEvent, &damageError))
    {
        std::fprintf (stderr, "no X display with the DAMAGE extension\n");
        return 2;
    }
    const Window root = DefaultRootWindow (display);
    XSelectInput (display, root, SubstructureNotifyMask);
    // Outside the window, where the program sees no pointer while it idles.
    XTestFakeMotionEvent (display, -1, 1, 1, 0);
    XSync (display, False);

    const double start = now();
    const pid_t pid = fork();
    if (pid == 0)
    {
        execvp (argv[dashes + 1], argv + dashes + 1);
        _exit (127);
    }

    Window window = 0;
    std::vector<Window> candidates;
    XEvent event;
    while (window == 0 && nextEvent (display, event, start + 60.0))
    {
        Window changed = 0;
        if (event.type == MapNotify)
        {
            changed = event.xmap.window;
            candidates.push_back (changed);
            XSelectInput (display, changed, PropertyChangeMask);
        }
        else if (event.type == PropertyNotify)
        {
            changed = event.xproperty.window;
        }
        for (const auto candidate : candidates)
            if (candidate == changed && windowName (display, candidate) == wanted)
                window = candidate;
    }
    if (window == 0)
    {
        std::fprintf (stderr, "the window \"%s\" did not appear\n", wanted.c_str());
        endProgram (pid);
        return 1;
    }
    std::printf ("viewable-s %.4f\n", now() - start);
    std::printf ("cpu-at-viewable-s %.3f\n", cpuSeconds (pid));

    drainUntil (display, start + rssAt);
    std::printf ("rss-mb %.1f\n", residentMegabytes (pid));

    cpu_set_t oneCore;
    CPU_ZERO (&oneCore);
    if (const char* core = std::getenv ("RAVIX_PROBE_CORE"))
    {
        CPU_SET (std::atoi (core), &oneCore);
    }
    else if (measureIdle || measureTabIdle)
    {
        const auto before = interruptsPerCore();
        drainUntil (display, now() + 0.5);
        CPU_SET (quietestCore (allCores, before, interruptsPerCore()), &oneCore);
    }
    if (measureIdle)
    {
        setProgramCores (pid, oneCore);
        drainUntil (display, start + idleFrom);
        const double cpuBefore = runningThreadsCpuSeconds (pid);
        const double idleStart = now();
        // With RAVIX_PROBE_IDLE_SLICES=<seconds>, also the CPU of each slice of the window, at
        // the clock's own times, for the windows of a program measured beside this one.
        const char* slices = std::getenv ("RAVIX_PROBE_IDLE_SLICES");
        const double slice = slices != nullptr ? std::atof (slices) : 0.0;
        for (double from = idleStart, cpuFrom = cpuBefore; slice > 0.0 && from < start + idleTo;)
        {
            drainUntil (display, std::min (from + slice, start + idleTo));
            const double to = now(), cpuTo = runningThreadsCpuSeconds (pid);
            std::printf ("idle-slice %.3f %.3f %.6f\n", from, to, cpuTo - cpuFrom);
            from = to;
            cpuFrom = cpuTo;
        }
        drainUntil (display, start + idleTo);
        std::printf ("idle-window %.3f %.3f\n", idleStart, now());
        std::printf ("idle-cpu-percent %.3f\n",
                     100.0 * (runningThreadsCpuSeconds (pid) - cpuBefore) / (now() - idleStart));
        setProgramCores (pid, allCores);
    }

    if (tabs.empty())
    {
        endProgram (pid);
        return 0;
    }
    Window child = 0;
    int originX = 0, originY = 0;
    XTranslateCoordinates (display, window, root, 0, 0, &originX, &originY, &child);
    const auto click = [&] (int x, int y) {
        XTestFakeMotionEvent (display, -1, originX + x, originY + y, 0);
        XTestFakeButtonEvent (display, 1, True, 0);
        XTestFakeButtonEvent (display, 1, False, 0);
        XSync (display, False);
        drainUntil (display, now() + 1.0);
    };
    // From the first tab round to it again, so that every tab is a switch.
    std::vector<std::pair<int, int>> order (tabs.begin() + 1, tabs.end());
    order.push_back (tabs.front());
    click (tabs.front().first, tabs.front().second);
    const Damage damage = XDamageCreate (display, window, XDamageReportRawRectangles);
    // A command run before each switch (RAVIX_PROBE_BEFORE_CLICK), such as one that starts a
    // flood of work in the program, which the press then meets 0.3 s later.
    const char* beforeClick = std::getenv ("RAVIX_PROBE_BEFORE_CLICK");
    for (const auto& [x, y] : order)
    {
        if (beforeClick != nullptr && std::system (beforeClick) != 0)
            std::fprintf (stderr, "RAVIX_PROBE_BEFORE_CLICK failed\n");
        XTestFakeMotionEvent (display, -1, originX + x, originY + y, 0);
        XSync (display, False);
        drainUntil (display, now() + 0.3);
        const double clicked = now();
        XTestFakeButtonEvent (display, 1, True, 0);
        XTestFakeButtonEvent (display, 1, False, 0);
        XFlush (display);
        long drawn = 0;
        double painted = -1.0;
        while (painted < 0 && nextEvent (display, event, clicked + paintTimeout))
        {
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const auto& notify = reinterpret_cast<const XDamageNotifyEvent&> (event);
            drawn += page.overlap (notify.area.x, notify.area.y, notify.area.width, notify.area.height);
            if (drawn * 2 >= (long) page.w * page.h)
                painted = now();
        }
        XDamageSubtract (display, damage, None, None);
        std::printf ("tab-ms %.1f\n", painted < 0 ? paintTimeout * 1000.0 : (painted - clicked) * 1000.0);
        drainUntil (display, now() + 0.7);
    }
    if (measureTabIdle)
    {
        setProgramCores (pid, oneCore);
        for (size_t i = 0; i < tabs.size(); ++i)
        {
            click (tabs[i].first, tabs[i].second);
            XTestFakeMotionEvent (display, -1, 1, 1, 0);
            XSync (display, False);
            drainUntil (display, now() + tabSettle);
            const double cpuBefore = runningThreadsCpuSeconds (pid);
            const double from = now();
            drainUntil (display, from + tabIdle);
            std::printf ("tab-idle-window %zu %.3f %.3f\n", i + 1, from, now());
            std::printf ("tab-idle-cpu-percent %zu %.3f\n", i + 1,
                         100.0 * (runningThreadsCpuSeconds (pid) - cpuBefore) / (now() - from));
        }
    }
    std::fflush (stdout);
    endProgram (pid);
    XCloseDisplay (display);
    return 0;
}
