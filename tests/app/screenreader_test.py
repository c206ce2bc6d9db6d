"""The program as a screen reader meets it: a real AT-SPI client (pyatspi) reads
the running program under an X server and a session bus of the test's own, in
English and in German. It checks roles, names, texts and values, that the tree
holds only what shows with exactly one focus, that links open when pressed,
what the reader is told when the slice width changes, and the keyboard round.

usage: screenreader_test.py PROGRAM SOURCE_DIR
Starts Xvfb, then runs itself again under dbus-run-session. Every wait polls
with a deadline; nothing sleeps for a fixed time to let the program catch up.
"""
import os
import random
import re
import select
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

TIMEOUT = 60  # seconds for any one thing to happen, generous for a sanitizer build on a busy machine
WHOLE_TEST = 600


def accepts_clients(number):
    """Whether the X server of the display number answers a connection set-up."""
    for address in ('\0/tmp/.X11-unix/X%d' % number, '/tmp/.X11-unix/X%d' % number):
        connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            connection.settimeout(5)
            connection.connect(address)
            connection.sendall(struct.pack('<BxHHHHxx', ord('l'), 11, 0, 0, 0))
            if connection.recv(1) == b'\x01':
                return True
        except OSError:
            pass
        finally:
            connection.close()
    return False


def start_x_server():
    # A display number far above the ones that servers choosing the first free
    # number take, so that a server of another test never meets this one.
    for _ in range(50):
        number = random.randrange(300, 30000)
        if os.path.exists('/tmp/.X%d-lock' % number) or os.path.exists('/tmp/.X11-unix/X%d' % number):
            continue
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(['Xvfb', ':%d' % number, '-displayfd', str(write_end), '-screen', '0', '1280x1024x24',
                                 '-nolisten', 'tcp'], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        # The pipe stays open while the server runs: a server that finds it
        # closed when it writes the rest of its line dies of SIGPIPE.
        announced = b''
        while not announced.endswith(b'\n') and select.select([read_end], [], [], TIMEOUT)[0]:
            chunk = os.read(read_end, 64)
            if not chunk:
                break
            announced += chunk
        deadline = time.monotonic() + TIMEOUT
        while announced and xvfb.poll() is None and not accepts_clients(number) and time.monotonic() < deadline:
            time.sleep(0.02)
        if xvfb.poll() is None and accepts_clients(number):
            return xvfb, read_end, ':%d' % number
        xvfb.kill()
        xvfb.wait()
        os.close(read_end)
    sys.exit('no X server would start')


def outside(program, source):
    xvfb, announcement, display = start_x_server()
    env = dict(os.environ, DISPLAY=display)
    client = subprocess.Popen(['dbus-run-session', '--', sys.executable, __file__, '--inside', program, source], env=env,
                              start_new_session=True)
    try:
        status = client.wait(timeout=WHOLE_TEST)
    except subprocess.TimeoutExpired:
        print('FAIL: the test took longer than %d s; the client and the program are stopped' % WHOLE_TEST, flush=True)
        status = 1
    finally:
        if client.poll() is None:
            os.killpg(client.pid, signal.SIGKILL)
            client.wait()
        xvfb.terminate()
        xvfb.wait()
        os.close(announcement)
    sys.exit(status)


# ---------------------------------------------------------------- inside the session bus

def read_dictionary(path):
    text = open(path, 'rb').read().decode('cp1252')
    return {key.strip().lower(): value for key, value in re.findall(r'\[([^\]]*)\]=(.*?)\|\$\$', text, re.S)}


def read_table(program):
    rows = subprocess.run([program, '--table', '1'], capture_output=True, text=True, check=True).stdout.split('\n')
    table = {}
    for row in rows:
        if row.strip():
            width, area, error = row.split('\t')
            table[int(width)] = (area, '%.2f' % float(error))
    return table


class Failures:
    def __init__(self):
        self.count = 0
        self.checked = 0

    def check(self, condition, what):
        self.checked += 1
        if not condition:
            self.count += 1
            print('FAIL:', what, flush=True)
        return condition


def inside(program, source):
    import pyatspi
    from gi.repository import GLib

    failures = Failures()
    check = failures.check
    events = []

    def on_event(event):
        try:
            events.append((event.type, event.source))
        except Exception:  # an object gone meanwhile
            pass

    pyatspi.Registry.registerEventListener(
        on_event, 'object:property-change:accessible-name', 'object:property-change:accessible-description',
        'object:property-change:accessible-value', 'focus:')
    pyatspi.Registry.getDesktop(0).childCount  # the registry has our listeners before the program asks for them

    def wait(condition, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            try:
                result = condition()
            except Exception:  # the tree changes under the client while the program works
                result = None
            if result or time.monotonic() > deadline:
                return result
            time.sleep(0.02)

    def walk(node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child)

    def find(node, role, name=None):
        for candidate in walk(node):
            if candidate.getRoleName() == role and (name is None or candidate.name == name):
                return candidate
        return None

    def states(node):
        return node.getState()

    def focused(app):
        return [node for node in walk(app) if states(node).contains(pyatspi.STATE_FOCUSED)]

    def press(node, action='Press'):
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if check(action in names, '%s %r has the action %s (it has %s)' % (node.getRoleName(), node.name, action, names)):
            actions.doAction(names.index(action))

    def text_of(node):
        try:
            text = node.queryText()
        except NotImplementedError:
            return None
        return text.getText(0, text.characterCount)

    def key(symbol):
        pyatspi.Registry.generateKeyboardEvent(symbol, None, pyatspi.KEY_SYM)

    RIGHT, TAB, RETURN = 0xff53, 0xff09, 0xff0d  # X key symbols

    table = read_table(program)
    work = tempfile.mkdtemp()
    opened_log = os.path.join(work, 'opened')
    browser = os.path.join(work, 'browser')
    with open(browser, 'w') as script:
        script.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % opened_log)
    os.chmod(browser, 0o755)

    def opened():
        return open(opened_log).read().split() if os.path.exists(opened_log) else []

    def run(language, arguments, dictionary, close_by_key):
        def t(key):
            return dictionary.get(key.lower(), key)

        print('--', language, flush=True)
        runtime = tempfile.mkdtemp(dir=work)
        os.chmod(runtime, 0o700)
        empty = tempfile.mkdtemp(dir=work)
        env = dict(os.environ, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', XDG_RUNTIME_DIR=runtime,
                   BROWSER=browser, DEFAULT_BROWSER=browser, XDG_CONFIG_HOME=empty, XDG_DATA_HOME=empty,
                   XDG_CONFIG_DIRS=empty, XDG_DATA_DIRS=empty)
        process = subprocess.Popen([program] + arguments, env=env)
        try:
            scenario(t, process, close_by_key)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def scenario(t, process, close_by_key):
        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == process.pid:
                    return app
            return None

        app = wait(application)
        if not check(app is not None, 'the program appears on the desktop'):
            return
        dialog = wait(lambda: find(app, 'dialog', t('About')))
        if not check(dialog is not None, 'the About box shows as a dialog named %r' % t('About')):
            return

        # The About box: one focus (OK), its links pressed as a click does.
        ok = find(dialog, 'push button', t('OK'))
        check(wait(lambda: focused(app) == [ok]), 'only OK has the focus in the About box')
        home = find(dialog, 'link', t('HomePage'))
        check(home is not None, 'the home-page label is a link')
        if home is not None:
            press(home)
            check(wait(lambda: t('HomePageURL') in opened()), 'pressing the home-page link opens ' + t('HomePageURL'))
        if close_by_key:
            key(RETURN)
        else:
            press(ok)
        check(wait(lambda: app.childCount == 1 and find(app, 'dialog') is None), 'the closed About box leaves the tree')

        frame = app.getChildAtIndex(0)
        check(frame.getRoleName() == 'frame' and frame.name == t('Quadrilo'), 'the window is a frame with its title')
        width = find(frame, 'scroll bar', t('Slice Width'))
        if not check(width is not None, 'the slice width is a named scroll bar'):
            return
        check(wait(lambda: focused(app) == [width]), 'the focus starts on the slice width, and only there')

        # Roles, names, texts and values of what shows.
        area, error = table[50]
        calculated = find(frame, 'label', '%s %s' % (t('Calculated Area'), area))
        actual = find(frame, 'label', '%s 450.0' % t('Actual Area'))
        label = find(frame, 'label', '%s 50' % t('Slice Width'))
        for node, text, what in ((calculated, area, 'calculated area'), (actual, '450.0', 'exact area'),
                                 (label, '50', 'slice-width label')):
            if check(node is not None, 'the %s is static text with its caption and value' % what):
                check(text_of(node) == text, 'the %s reads %r through its text interface' % (what, text))
        if label is not None:
            check(label.queryValue().currentValue == 50, 'the slice-width label has the value 50')
        chart = find(frame, 'chart', t('Quadrilo'))
        if check(chart is not None, 'the function chart is a chart'):
            check(chart.description == '%s, %s 50, %s %s' % (t('increasing line'), t('Slice Width'),
                                                            t('Calculated Area'), area), 'the function chart says what it shows')
        check(width.description == '%s %s, %s %s' % (t('Calculated Area'), area, t('% Error'), error),
              'the slice width carries the area and the error')
        explanation = re.sub('<[^>]*>', '', t('MMExplain'))
        panel = find(frame, 'label', explanation)
        if check(panel is not None, 'the explanation is static text'):
            check(text_of(panel) == explanation, 'the explanation reads through its text interface')
        link_text, link_target = re.search(r'<a href="([^"]*)">([^<]*)</a>', t('MMExplain')).group(2, 1)
        link = find(frame, 'link', link_text)
        if check(link is not None, 'the explanation\'s link is a link'):
            press(link)
            check(wait(lambda: link_target in opened()), 'pressing the explanation\'s link opens ' + link_target)

        for node in walk(frame):
            described = '%s %r' % (node.getRoleName(), node.name)
            state = states(node)
            check(state.contains(pyatspi.STATE_VISIBLE) and state.contains(pyatspi.STATE_SHOWING), described + ' shows')
            extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            check(extents.width > 0 and extents.height > 0, described + ' has a size')
            check(node.name or node.childCount or text_of(node), 'an empty ' + described)

        # The error chart shows when its tab is pressed.
        press(find(frame, 'page tab', t('Error Function')))
        error_chart = wait(lambda: find(frame, 'chart', t('Error Function')))
        if check(error_chart is not None, 'the error chart shows when its tab is pressed'):
            check(error_chart.description == '%s, %s 50, %s %s' % (t('increasing line'), t('Slice Width'), t('% Error'), error),
                  'the error chart says the width and the error')
            check(find(frame, 'chart', t('Quadrilo')) is None, 'the function chart is out of the tree behind its tab')
        press(find(frame, 'page tab', t('Quadrilo')))
        check(wait(lambda: find(frame, 'chart', t('Quadrilo'))) is not None, 'the function chart is back')

        # Three Right presses on the focused scroll bar: each tells its new area and error.
        check(wait(lambda: focused(app) == [width]), 'the focus is still on the slice width')
        for value in (51, 52, 53):
            events.clear()
            key(RIGHT)
            area, error = table[value]
            told = '%s %s, %s %s' % (t('Calculated Area'), area, t('% Error'), error)
            check(wait(lambda: width.queryValue().currentValue == value), 'Right moves the slice width to %d' % value)
            check(wait(lambda: any(kind == 'object:property-change:accessible-description' and source == width
                                   and source.description == told for kind, source in events)),
                  'the reader is told %r with the scroll bar' % told)
            check(any(kind == 'object:property-change:accessible-value' and source == width for kind, source in events),
                  'the reader is told the scroll bar\'s new value')
            # What else shows the width is told too, as it now reads. That is told
            # before the scroll bar's description, which has come: a short wait.
            for node, changed, now in ((calculated, 'name', '%s %s' % (t('Calculated Area'), area)),
                                       (calculated, 'description', area),
                                       (label, 'name', '%s %d' % (t('Slice Width'), value)),
                                       (chart, 'description', '%s, %s %d, %s %s' % (t('increasing line'), t('Slice Width'),
                                                                                   value, t('Calculated Area'), area))):
                if node is not None:
                    check(wait(lambda: any(kind == 'object:property-change:accessible-' + changed and source == node
                                           and getattr(source, changed) == now for kind, source in events), 5),
                          'the reader is told the %s %r' % (changed, now))
        check(wait(lambda: label.queryValue().currentValue == 53), 'the label shows 53')

        # Tab goes round: functions, tabs, link, buttons, back to the slice width.
        expected = [('radio button', t('increasing line')), ('page tab', t('Quadrilo')), ('link', link_text),
                    ('push button', t('Exit')), ('push button', t('About')), ('scroll bar', t('Slice Width'))]
        for role, name in expected:
            key(TAB)
            now = wait(lambda: [(n.getRoleName(), n.name) for n in focused(app)] == [(role, name)] and (role, name))
            check(now, 'Tab gives the focus to the %s %r, and only to it' % (role, name))
        for _ in range(3):
            key(TAB)
        check(wait(lambda: [n.name for n in focused(app)] == [link_text]), 'Tab comes back to the link')
        before = opened().count(link_target)
        key(RETURN)
        check(wait(lambda: opened().count(link_target) > before), 'Enter on the link opens it')

        # A function chosen by the radio item's own action: the window follows it,
        # and the reader is told the new exact area and what the chart now shows.
        events.clear()
        press(find(frame, 'radio button', t('semicircle')), 'Toggle')
        exact = '%s 2513.3' % t('Actual Area')
        check(wait(lambda: any(kind == 'object:property-change:accessible-name' and source == actual
                               and source.name == exact for kind, source in events)), 'the reader is told %r' % exact)
        if chart is not None and calculated is not None:
            shown = '%s, %s 53, %s %s' % (t('semicircle'), t('Slice Width'), t('Calculated Area'), text_of(calculated))
            check(wait(lambda: any(kind == 'object:property-change:accessible-description' and source == chart
                                   and source.description == shown for kind, source in events)),
                  'the reader is told the function chart shows %r' % shown)

        # The width set through the scroll bar's value interface, with the horizontal
        # line, whose area and error stay as they are: the reader is told the width,
        # and not the unchanged area and error again.
        def told(node, changed, now):
            return any(kind == 'object:property-change:accessible-' + changed and source == node
                       and getattr(source, changed) == now for kind, source in events)

        steady = '%s 70.0, %s 0.00' % (t('Calculated Area'), t('% Error'))
        press(find(frame, 'radio button', t('horizontal line')), 'Toggle')
        check(wait(lambda: told(width, 'description', steady)), 'the reader is told %r' % steady)
        value = width.queryValue()
        check((value.minimumValue, value.maximumValue, value.minimumIncrement) == (1, 200, 1),
              'the scroll bar reads from 1 to 200 in steps of 1')
        events.clear()
        for now in (54, 55):
            value.currentValue = now
            check(wait(lambda: label.queryValue().currentValue == now), 'the value interface sets the width to %d' % now)
        # The width's last texts are told once the increasing line is back, after anything told before.
        press(find(frame, 'radio button', t('increasing line')), 'Toggle')
        area, error = table[55]
        check(wait(lambda: told(width, 'description', '%s %s, %s %s' % (t('Calculated Area'), area, t('% Error'), error))),
              'the reader is told the increasing line\'s area and error')
        for node, changed in ((width, 'description'), (calculated, 'name')):
            if node is None:
                continue
            times = sum(kind == 'object:property-change:accessible-' + changed and source == node for kind, source in events)
            check(times == 1, 'the %s of the %s is told only when it changes (told %d times)' % (changed, node.getRoleName(), times))

        press(find(frame, 'push button', t('Exit')))
        deadline = time.monotonic() + TIMEOUT
        while process.poll() is None and time.monotonic() < deadline:
            time.sleep(0.05)
        check(process.poll() == 0, 'the Exit button ends the program normally (status %s)' % process.poll())

    data = os.path.join(source, 'data')
    # The About box closes with Enter in one language and with its button's action in the other.
    run('English', [], read_dictionary(os.path.join(os.path.dirname(program), 'quadrilo.itl')), True)
    german = os.path.join(data, 'de', 'quadrilo.itl')
    run('German', ['--language-file', german], read_dictionary(german), False)
    if failures.count:
        sys.exit('%d checks failed' % failures.count)
    print('the screen reader reads the program in English and German: %d checks' % failures.checked)


if __name__ == '__main__':
    if sys.argv[1] == '--inside':
        inside(sys.argv[2], sys.argv[3])
    else:
        outside(sys.argv[1], sys.argv[2])
