#pragma once

#include "app/aboutbox.h"
#include "app/mainfrm.h"
#include "platform/shell.h"
#include "support/runtimefolder.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The program's start-up on the offscreen platform with a real dictionary, in
// a runtime folder of the test's own: the window shows and the About box is
// closed with the Enter key. Keys go through the window system's queue, as a
// keyboard's do; the addresses that would open are collected.
class StartedWindowTest : public testing::Test {
protected:
    StartedWindowTest()
    {
        previousOpener = SetUrlOpener([this](const QString& address) { opened << address; });
    }
    ~StartedWindowTest() override { SetUrlOpener(previousOpener); }

    void Start(const QString& dictionary = QStringLiteral(QUADRILO_SOURCE_DIR "/data/quadrilo.itl"))
    {
        TForm1::TStartOptions options;
        options.Arguments = {QStringLiteral("/opt/quadrilo/quadrilo")};
        options.SingleInstance = false;
        options.DictionaryFile = dictionary;
        form.Load(options);
        form.SetAboutBox(&about);
        QTimer::singleShot(0, &about, [this] { Press(about.windowHandle(), Qt::Key_Return); });
        form.show();
        QApplication::processEvents();
    }
    static void Press(QWindow* window, Qt::Key key) { QTest::keyClick(window, key); }
    void Press(Qt::Key key) { Press(form.windowHandle(), key); }

    TRuntimeFolder runtime;
    TFrmAbout about;
    TForm1 form;
    QStringList opened;
    TUrlOpener previousOpener;
};
