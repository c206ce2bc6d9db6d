#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <sys/types.h>
#include <vector>

struct xcb_connection_t;

// A private X server for a test: Xvfb on a display number it picks itself
// (-displayfd), so tests running side by side never share one; ended with the
// object. Display() is empty when Xvfb could not start.
class TXServer {
public:
    explicit TXServer(QSize screen = {1280, 1024});
    ~TXServer();
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    QString Display() const { return display_; }

private:
    pid_t pid_ = -1;
    QString display_;
};

// A plain X client on that server, to see the program's windows as a window
// manager does: titles, places on the screen, hints.
class TXClient {
public:
    explicit TXClient(const QString& display);
    ~TXClient();
    TXClient(const TXClient&) = delete;
    TXClient& operator=(const TXClient&) = delete;

    bool Connected() const { return connection_ != nullptr; }
    // The mapped window with this title (the window manager's name, UTF-8), or 0.
    uint32_t MappedWindow(const QString& title) const;
    // Waits up to timeoutMs for such a window.
    uint32_t WaitForWindow(const QString& title, int timeoutMs) const;
    // The window's area in root coordinates.
    QRect Geometry(uint32_t window) const;
    // What the window shows on the screen (its contents, without a frame).
    QImage Picture(uint32_t window) const;
    // A property's 32-bit values (empty when it is not set).
    std::vector<uint32_t> Property(uint32_t window, const char* name) const;
    // Asks the window to close, as a window manager's close button does.
    void Close(uint32_t window) const;

private:
    uint32_t Atom(const char* name) const;
    QString Title(uint32_t window) const;

    xcb_connection_t* connection_ = nullptr;
    uint32_t root_ = 0;
};
