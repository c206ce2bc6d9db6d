/*
 * Starts Xvfb with posix_spawnp, reads the display number it writes to a pipe, and stops it with
 * SIGTERM when the object goes. TXClient holds one xcb connection and the first screen's root, and
 * asks the server everything by synchronous request and reply, each reply freed through a
 * unique_ptr. MappedWindow searches the root's direct children for a viewable window by its
 * _NET_WM_NAME, WaitForWindow repeats that search, and Picture reads the pixels of the area
 * Geometry reports. When the connection fails, connection_ stays null and root_ stays 0.
 */
#include "xserver.h"

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

extern char** environ;

TXServer::TXServer(QSize screen)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // -displayfd takes the number of the descriptor Xvfb inherits; a 1280 x 1024 screen gives
    // "1280x1024x24".
    const std::string fd = std::to_string(fds[1]);
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten", "tcp", nullptr};
    // A failed spawn leaves pid_ at -1, which skips the read loop and makes the destructor do
    // nothing.
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        pid_ = -1;
    // Closing this process's write end leaves Xvfb's copy as the only one, so read sees end of
    // file if Xvfb exits without writing.
    close(fds[1]);
    // Xvfb writes the display number and a line feed once it accepts clients.
    QByteArray number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // One byte at a time up to the line feed; ten seconds of silence, end of file or an error stop
    // it early.
    while (pid_ > 0 && poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // "5\n" gives ":5"; anything not ended by a line feed leaves display_ empty.
    if (c == '\n' && !number.isEmpty())
        display_ = QLatin1Char(':') + QString::fromLatin1(number);
}

TXServer::~TXServer()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Waiting reaps the server, so it is gone before the destructor returns.
    waitpid(pid_, nullptr, 0);
}

TXClient::TXClient(const QString& display)
{
    connection_ = xcb_connect(display.toLatin1().constData(), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is checked and that
    // object disconnected before connection_ is nulled.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

TXClient::~TXClient()
{
    if (connection_)
        xcb_disconnect(connection_);
}

uint32_t TXClient::Atom(const char* name) const
{
    // only_if_exists 0 creates the atom when it is absent; a failed reply gives 0.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(connection_, cookie, nullptr),
                                                                    &free);
    return reply ? reply->atom : 0;
}

QString TXClient::Title(uint32_t window) const
{
    // Up to 1024 32-bit units of the property, of any type; a window without it gives an empty
    // reply and so an empty title.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(connection_, cookie, nullptr),
                                                                     &free);
    if (!reply)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

uint32_t TXClient::MappedWindow(const QString& title) const
{
    // Only the root's direct children are searched, and the first viewable one with an equal title
    // is returned.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), &free);
    if (!tree)
        return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
            &free);
        // Each child costs two round trips, one for its attributes and one for its title.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && Title(children[i]) == title)
            return children[i];
    }
    return 0;
}

uint32_t TXClient::WaitForWindow(const QString& title, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (const uint32_t window = MappedWindow(title))
            return window;
        // The search runs before the clock is checked, so even a timeout of 0 searches once; after
        // that it searches again every 20 ms.
        if (clock.elapsed() > timeoutMs)
            return 0;
        QThread::msleep(20);
    }
}

QRect TXClient::Geometry(uint32_t window) const
{
    // The size comes from get_geometry and the origin from translating the window's (0,0) to the
    // root, so parents' offsets are counted.
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
        xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr),
        &free);
    if (!geometry || !origin)
        return {};
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

QImage TXClient::Picture(uint32_t window) const
{
    const QRect area = Geometry(window);
    // ~0u is the plane mask: all planes of each pixel.
    std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(area.width()),
                                          uint16_t(area.height()), ~0u),
                            nullptr),
        &free);
    // A 24-bit screen gives 32 bits a pixel, blue first: Qt's RGB32 on a little-endian machine.
    if (!image || image->depth != 24
        || xcb_get_image_data_length(image.get()) != area.width() * area.height() * 4)
        return {};
    // copy() takes the pixels out of the reply's buffer, which the unique_ptr frees on return.
    return QImage(xcb_get_image_data(image.get()), area.width(), area.height(), QImage::Format_RGB32).copy();
}

std::vector<uint32_t> TXClient::Property(uint32_t window, const char* name) const
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection_, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(connection_, cookie, nullptr),
                                                                     &free);
    // Only 32-bit properties are read, at most 64 units; others and missing ones give an empty
    // vector.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: three 32-bit values are 12 bytes, hence / 4.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

void TXClient::Close(uint32_t window) const
{
    // A WM_PROTOCOLS client message carrying WM_DELETE_WINDOW; an empty event mask sends it to the
    // client that created the window.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom("WM_PROTOCOLS");
    message.data.data32[0] = Atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // xcb_send_event only queues the request; the flush puts it on the wire now.
    xcb_flush(connection_);
}
