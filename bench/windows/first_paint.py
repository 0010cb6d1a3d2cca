#!/usr/bin/python3
"""Start-up time and memory of Windows programs under Wine, side by side.

    bench/windows/first_paint.py [--pairs N] [--title TEXT] [--prefix DIR] BARE.exe OTHER.exe [MORE.exe ...]

Starts one private Xvfb (1280x1024, 24 bits, 96 DPI) and one Wine prefix,
made by tests/windows/wine-run.sh and initialised before anything is timed,
keeps its wineserver running (`wineserver -p`) and starts every program once
unmeasured, so that Wine's own processes (services, explorer, winedevice)
are up and the caches are warm. Then N rounds (default 9), each starting the
programs in turn in the order given, each as `wine64 PROGRAM`, each ended
before the next starts.

The paints are seen from outside, through the X DAMAGE extension on the
root window, watched from before the program starts, in the program's
top-level window (the first mapped window whose title holds TEXT, default
"Информатика"). Events are read as they come (poll on the X connection), so
the resolution is that of the event's delivery, well under a millisecond.
Two times, from just before the fork:

  first paint  the first damage inside the window: Wine's first copy of the
               window's surface to the screen, made when the window is shown,
               which holds the background and may hold no control yet;
  complete     the last damage before the window stayed unchanged for 250 ms:
               every control drawn.

At the first paint the script reads the resident memory (VmRSS) and the
processor time (every thread's /proc/PID/task/*/schedstat) of the program's
processes: those in the prefix whose /proc/PID/cmdline names the program's
file (Wine writes the Windows program's command line there). It reads them
again once the window is complete and still, the program idle.

Prints every run, the medians and the fastest times, and for each program
after the first the median of its ratios to the first program in each
round, the ratio of the medians and the ratio of the fastest times (the
least disturbed by other work on the machine). The script, and with it Xvfb, Wine and the
programs, runs at nice -10 where that is allowed. Needs python3 (Debian's),
xvfb, wine64 and libxdamage1; nothing else.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, '..', '..', 'tests', 'windows', 'wine-run.sh')

# ---------------------------------------------------------------- X, by ctypes

Window = ctypes.c_ulong
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
INPUT_OUTPUT = 1
DAMAGE_REPORT_RAW_RECTANGLES = 0


class XMapEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('event', Window), ('window', Window)]


class XRectangle(ctypes.Structure):
    _fields_ = [('x', ctypes.c_short), ('y', ctypes.c_short),
                ('width', ctypes.c_ushort), ('height', ctypes.c_ushort)]


class XDamageNotifyEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('drawable', ctypes.c_ulong), ('damage', ctypes.c_ulong),
                ('level', ctypes.c_int), ('more', ctypes.c_int), ('timestamp', ctypes.c_ulong),
                ('area', XRectangle), ('geometry', XRectangle)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('depth', ctypes.c_int), ('visual', ctypes.c_void_p),
                ('root', Window), ('c_class', ctypes.c_int), ('bit_gravity', ctypes.c_int),
                ('win_gravity', ctypes.c_int), ('backing_store', ctypes.c_int),
                ('backing_planes', ctypes.c_ulong), ('backing_pixel', ctypes.c_ulong),
                ('save_under', ctypes.c_int), ('colormap', ctypes.c_ulong), ('map_installed', ctypes.c_int),
                ('map_state', ctypes.c_int), ('all_event_masks', ctypes.c_long),
                ('your_event_mask', ctypes.c_long), ('do_not_propagate_mask', ctypes.c_long),
                ('override_redirect', ctypes.c_int), ('screen', ctypes.c_void_p)]


XEvent = ctypes.c_long * 24  # Xlib's XEvent union: 24 longs


def load(name):
    path = ctypes.util.find_library(name)
    if not path:
        sys.exit(f'first_paint: lib{name} is missing (Debian: libx11-6, libxdamage1)')
    return ctypes.CDLL(path)


class Screen:
    """One connection to the X server: new top-level windows, their titles, damage."""

    def __init__(self):
        self.x = x = load('X11')
        self.xdamage = xd = load('Xdamage')
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = Window
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                         ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, Window, ctypes.POINTER(XWindowAttributes)]
        x.XSelectInput.argtypes = [ctypes.c_void_p, Window, ctypes.c_long]
        for f in (x.XPending, x.XConnectionNumber, x.XNextEvent, x.XSync, x.XFree):
            f.argtypes = None
        xd.XDamageCreate.restype = ctypes.c_ulong
        xd.XDamageCreate.argtypes = [ctypes.c_void_p, Window, ctypes.c_int]
        self.display = x.XOpenDisplay(None)
        if not self.display:
            sys.exit('first_paint: cannot open the display')
        # Windows vanish under the probe; requests about them fail harmlessly
        # (Xlib's own handler would end the script).
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._ignore)
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not xd.XDamageQueryExtension(ctypes.c_void_p(self.display), ctypes.byref(event_base),
                                        ctypes.byref(error_base)):
            sys.exit('first_paint: the X server has no DAMAGE extension')
        self.damage_notify = event_base.value
        self.root = x.XDefaultRootWindow(ctypes.c_void_p(self.display))
        self.title_atom = x.XInternAtom(self.display, b'_NET_WM_NAME', 0)
        # Damage on the root covers every window drawn on the screen.
        x.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        xd.XDamageCreate(self.display, self.root, DAMAGE_REPORT_RAW_RECTANGLES)
        self.fd = x.XConnectionNumber(ctypes.c_void_p(self.display))
        self.drain()

    def drain(self):
        self.x.XSync(ctypes.c_void_p(self.display), 0)
        event = XEvent()
        while self.x.XPending(ctypes.c_void_p(self.display)):
            self.x.XNextEvent(ctypes.c_void_p(self.display), ctypes.byref(event))

    def next_event(self, deadline):
        """The next event and the monotonic time it was read at, or None at the deadline."""
        while not self.x.XPending(ctypes.c_void_p(self.display)):
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            select.select([self.fd], [], [], min(left, 0.1))
        event = XEvent()
        self.x.XNextEvent(ctypes.c_void_p(self.display), ctypes.byref(event))
        return event, time.monotonic_ns()

    def title(self, window):
        kind, form, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.display, window, self.title_atom, 0, 1024, 0, 0, ctypes.byref(kind),
                                     ctypes.byref(form), ctypes.byref(count), ctypes.byref(after),
                                     ctypes.byref(data)) != 0 or not data.value:
            return ''
        text = ctypes.string_at(data.value, count.value).decode('utf-8', 'replace')
        self.x.XFree(data)
        return text

    def area(self, window):
        """(x, y, width, height) of a viewable top-level window that can show pixels, or None."""
        a = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(a)) or a.c_class != INPUT_OUTPUT:
            return None
        return a.x, a.y, a.width, a.height


def overlaps(r, area):
    x, y, w, h = area
    return r.x < x + w and x < r.x + r.width and r.y < y + h and y < r.y + r.height

# ------------------------------------------------------- the program's processes


def names(pid, exe, prefix):
    """Whether the process runs in the prefix with a command line that names the program's file.

    Wine writes the Windows program's command line into /proc/PID/cmdline;
    the prefix, from /proc/PID/environ, leaves out programs of the same name
    that others run in other prefixes."""
    try:
        with open(f'/proc/{pid}/cmdline', 'rb') as f:
            first = f.read().split(b'\0')[0].decode('utf-8', 'replace')
        if first.replace('\\', '/').rsplit('/', 1)[-1].lower() != os.path.basename(exe).lower():
            return False
        with open(f'/proc/{pid}/environ', 'rb') as f:
            return b'\0WINEPREFIX=' + os.fsencode(prefix) + b'\0' in b'\0' + f.read()
    except OSError:
        return False


def processes_of(exe, prefix):
    """Every process in the prefix whose command line names the program's file."""
    return [int(pid) for pid in filter(str.isdigit, os.listdir('/proc')) if names(pid, exe, prefix)]


def program_processes(program, exe, prefix):
    """The program's processes, found without delaying the events: under Wine
    the process started is the Windows program's own, which a look at one
    process confirms; only otherwise is every process looked at."""
    return [program.pid] if names(program.pid, exe, prefix) else processes_of(exe, prefix)


def resident_kib(pids):
    total = 0
    for pid in pids:
        try:
            with open(f'/proc/{pid}/status') as f:
                total += next(int(line.split()[1]) for line in f if line.startswith('VmRSS:'))
        except (OSError, StopIteration):
            pass
    return total


def processor_ns(pids):
    """Time on a processor of every thread of the processes."""
    total = 0
    for pid in pids:
        try:
            for task in os.listdir(f'/proc/{pid}/task'):
                with open(f'/proc/{pid}/task/{task}/schedstat') as f:
                    total += int(f.read().split()[0])
        except (OSError, ValueError):
            pass
    return total

# ----------------------------------------------------------------- Wine, Xvfb


def find_wine():
    for candidate in ('wine64', 'wine', '/usr/lib/wine/wine64', '/usr/lib/wine/wine'):
        path = shutil.which(candidate)
        if path:
            return path
    sys.exit('first_paint: no wine found (apt-get install wine64)')


def end_with_parent():
    """In a child: the kernel ends it when the script ends, however the script ends."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def start_xvfb(scratch):
    """A private Xvfb on a display it chooses itself; returns (process, ':N')."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', '1280x1024x24',
                               '-dpi', '96', '-nolisten', 'tcp', '-noreset'],
                              pass_fds=[write_end], preexec_fn=end_with_parent, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(scratch, 'xvfb.log'), 'w'))
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        sys.exit('first_paint: Xvfb did not start: ' + open(os.path.join(scratch, 'xvfb.log')).read())
    return server, ':' + number


def wine_environment(prefix, display):
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG='-all',
               WINEDLLOVERRIDES='mscoree,mshtml=', WINEARCH='win64')
    env.pop('WAYLAND_DISPLAY', None)
    if 'UTF-8' not in subprocess.run(['locale', 'charmap'], capture_output=True, text=True).stdout:
        env['LC_ALL'] = 'C.UTF-8'  # as wine-run.sh: Cyrillic file names need a UTF-8 locale
    return env


def wineserver(wine):
    folder = os.path.dirname(os.path.realpath(wine))
    for candidate in (os.path.join(folder, 'wineserver'), '/usr/lib/wine/wineserver', shutil.which('wineserver')):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    sys.exit('first_paint: no wineserver found')


def prepare_prefix(prefix, env, server):
    """The prefix made and initialised as the tests make it, at 96 DPI, then its server kept running."""
    for key in (r'HKCU\Control Panel\Desktop', r'HKCC\Software\Fonts'):  # Wine reads the first, older Wines the second
        subprocess.run([WINE_RUN, prefix, 'reg', 'add', key, '/v', 'LogPixels', '/t', 'REG_DWORD', '/d', '96', '/f'],
                       env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:  # the server the commands started, gone
        subprocess.run([server, '-w'], env=env, check=True, timeout=60)
    except subprocess.TimeoutExpired:
        sys.exit(f'first_paint: a wineserver keeps running in {prefix}: end it with WINEPREFIX={prefix} {server} -k')
    subprocess.run([server, '-p'], env=env, check=True)


# ------------------------------------------------------------------ one start


class Run:
    """One start: times in ms from just before the fork, memory in KiB, processor time in ms."""

    def __init__(self, first_ms, first_rss, first_cpu, complete_ms, complete_rss, complete_cpu):
        self.first_ms, self.first_rss, self.first_cpu = first_ms, first_rss, first_cpu
        self.complete_ms, self.complete_rss, self.complete_cpu = complete_ms, complete_rss, complete_cpu


def measure(screen, wine, env, exe, title, timeout):
    """Starts exe, waits for its window's first paint and for the window to stay unchanged, ends it."""
    screen.drain()
    start = time.monotonic_ns()
    program = subprocess.Popen([wine, exe], env=env, cwd=os.path.dirname(exe), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return watch(screen, program, exe, env['WINEPREFIX'], title, start, timeout)
    finally:
        end(screen, program, exe, env['WINEPREFIX'])


def watch(screen, program, exe, prefix, title, start, timeout):
    deadline = time.monotonic() + timeout
    area = pids = None
    first = first_rss = first_cpu = last = None
    while True:
        if first is not None:  # complete when unchanged for 250 ms, or 3 s on (a blinking caret, say)
            deadline = min(first_seen + 3, time.monotonic() + 0.25)
        got = screen.next_event(deadline)
        if got is None:
            if first is None:
                raise RuntimeError(f'no paint from {exe} within {timeout} s')
            break
        event, at = got
        kind = ctypes.cast(ctypes.byref(event), ctypes.POINTER(ctypes.c_int))[0]
        if kind == MAP_NOTIFY and area is None:
            mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
            if mapped.event == screen.root and title in screen.title(mapped.window):
                area, pids = screen.area(mapped.window), program_processes(program, exe, prefix)
        elif kind == screen.damage_notify and area:
            damage = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XDamageNotifyEvent)).contents
            if overlaps(damage.area, area):
                last = at
                if first is None:
                    first, first_rss, first_cpu = at, resident_kib(pids), processor_ns(pids)
                    first_seen = time.monotonic()
        if program.poll() is not None:
            raise RuntimeError(f'{exe} ended before its window was painted')
    if not first_rss or set(processes_of(exe, prefix)) - set(pids):
        raise RuntimeError(f'the processes naming {exe} in /proc/PID/cmdline were not found at the first paint')
    # Read once the window has been still for 250 ms: the program is idle,
    # so these are its memory and processor time at the last paint.
    return Run((first - start) / 1e6, first_rss, first_cpu / 1e6,
               (last - start) / 1e6, resident_kib(pids), processor_ns(pids) / 1e6)


def end(screen, program, exe, prefix):
    """Kills the program and waits, with a deadline, until its processes are gone."""
    for pid in processes_of(exe, prefix) + [program.pid]:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    program.wait(timeout=30)
    deadline = time.monotonic() + 30
    while processes_of(exe, prefix) and time.monotonic() < deadline:
        time.sleep(0.02)
    # Until the screen is quiet: the server and Wine tidying after it.
    while screen.next_event(min(deadline, time.monotonic() + 0.2)) is not None:
        pass

# ------------------------------------------------------------------ report


MEASURES = [  # (name, column's heading, attribute, unit's divisor, format)
    ('first paint, ms', 'first', 'first_ms', 1, '.1f'),
    ('complete, ms', 'complete', 'complete_ms', 1, '.1f'),
    ('CPU to first paint, ms', 'CPU', 'first_cpu', 1, '.1f'),
    ('CPU to complete, ms', 'CPU', 'complete_cpu', 1, '.1f'),
    ('RSS at first paint, MiB', 'RSS MiB', 'first_rss', 1024, '.2f'),
    ('RSS at complete, MiB', 'RSS MiB', 'complete_rss', 1024, '.2f'),
]


def show(runs, names):
    print('times in ms; CPU and RSS at the first paint, then at complete')
    print(f'{"round":>5}  {"program":<26}' + ''.join(f' {m[1]:>9}' for m in MEASURES))
    for i, round_ in enumerate(runs, 1):
        for name, r in zip(names, round_):
            print(f'{i:>5}  {name:<26}' + ''.join(f' {getattr(r, a) / d:9{f}}' for _, _, a, d, f in MEASURES))


def summarise(runs, names):
    median = statistics.median
    print(f'\n{len(runs)} rounds, medians:')
    print(f'{"":<26}' + ''.join(f' {name[:24]:>24}' for name in names))
    for label_, _, a, d, f in MEASURES:
        print(f'{label_:<26}' + ''.join(f' {median(getattr(r[k], a) for r in runs) / d:24{f}}'
                                        for k in range(len(names))))
    for label_, a in (('fastest first paint, ms', 'first_ms'), ('fastest complete, ms', 'complete_ms')):
        print(f'{label_:<26}' + ''.join(f' {min(getattr(r[k], a) for r in runs):24.1f}' for k in range(len(names))))
    print(f'\ntimes {names[0]}: median of the {len(runs)} ratios in the rounds (ratio of the medians)')
    for label_, _, a, _, _ in MEASURES:
        cells = []
        for k in range(1, len(names)):
            pairwise = median(getattr(r[k], a) / getattr(r[0], a) for r in runs)
            of_medians = median(getattr(r[k], a) for r in runs) / median(getattr(r[0], a) for r in runs)
            cells.append(f'{pairwise:.3f} ({of_medians:.3f})')
        print(f'{label_:<26}' + ''.join(f' {c:>24}' for c in cells))
    for label_, a in (('fastest first paint', 'first_ms'), ('fastest complete', 'complete_ms')):
        fastest = [min(getattr(r[k], a) for r in runs) for k in range(len(names))]
        print(f'{label_:<26}' + ''.join(f' {f / fastest[0]:24.3f}' for f in fastest[1:]))


def label(exes):
    """Short names for the programs: a file's name, with its build's folder where two share a name."""
    names = [os.path.basename(e) for e in exes]
    return [os.path.join(os.path.basename(os.path.dirname(os.path.dirname(e))), n) if names.count(n) > 1 else n
            for e, n in zip(exes, names)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('programs', nargs='+', metavar='PROGRAM.exe', help='the bare program first')
    parser.add_argument('--pairs', type=int, default=9, help='rounds of starts (default 9)')
    parser.add_argument('--title', default='Информатика', help='text in the window titles (default Информатика)')
    parser.add_argument('--prefix', help='a Wine prefix to use and keep (default: a new one, removed after)')
    parser.add_argument('--timeout', type=float, default=60, help='seconds to wait for a first paint')
    args = parser.parse_args()
    if len(args.programs) < 2:
        parser.error('two programs at least: the bare one first')
    exes = [os.path.abspath(p) for p in args.programs]
    for exe in exes:
        if not os.path.isfile(exe):
            parser.error(f'{exe}: no such file')
    # Ended from outside, the script still ends Wine's server and Xvfb.
    signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(128 + number))
    signal.signal(signal.SIGHUP, lambda number, frame: sys.exit(128 + number))
    try:
        os.nice(-10)
    except PermissionError:
        pass
    wine = find_wine()
    with tempfile.TemporaryDirectory(prefix='first_paint.') as scratch:
        prefix = os.path.abspath(args.prefix or os.path.join(scratch, 'wine'))
        xvfb, display = start_xvfb(scratch)
        env = wine_environment(prefix, display)
        server = wineserver(wine)
        try:
            os.environ['DISPLAY'] = display
            prepare_prefix(prefix, env, server)
            screen = Screen()
            for exe in exes:  # unmeasured: Wine's own processes start, caches fill
                measure(screen, wine, env, exe, args.title, args.timeout)
            names = label(exes)
            runs = []
            for i in range(args.pairs):
                runs.append([measure(screen, wine, env, exe, args.title, args.timeout) for exe in exes])
                print(f'round {i + 1}: ' + ', '.join(f'{n} {r.first_ms:.1f}/{r.complete_ms:.1f} ms'
                                                     for n, r in zip(names, runs[-1])), file=sys.stderr)
            show(runs, names)
            summarise(runs, names)
        except RuntimeError as error:
            sys.exit(f'first_paint: {error}')
        finally:
            subprocess.run([server, '-k'], env=env)
            xvfb.terminate()
            xvfb.wait()


if __name__ == '__main__':
    main()
