#pragma once
// The launcher's own splash: a borderless window centred on the primary
// screen that shows the image at its natural size, on a thread of its own so
// that it keeps painting while the VM starts. Created with what it shows;
// destroying it ends its thread first.
#include <windows.h>

#include <atomic>
#include <string>

#include "win/gdi_objects.h"
#include "win/unique_handle.h"

namespace zelt {

class SplashWindow {
public:
    // messageOwner receives the window once it exists, so that message boxes
    // shown meanwhile belong to the splash, and loses it when the window goes.
    SplashWindow(std::wstring imagePath, bool shadow, std::atomic<HWND>& messageOwner);
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;
    ~SplashWindow();

    // Starts the splash thread, which creates and shows the window. False when
    // the thread cannot be created: the launch then goes on without a splash.
    bool start();

    // Ends the splash thread and waits until it has ended. WM_QUIT is posted
    // again and again, since a post made before the thread has its message
    // queue is lost.
    void close();

    // On the splash thread: registers the class, renders the image and
    // creates the (hidden) window; null when the class cannot be registered
    // or the window not created.
    HWND createWindow(const std::wstring& imagePath, bool shadow);

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static DWORD WINAPI threadMain(void* splash);
    void runMessageLoop();
    // Renders the image into bitmap_; its size, or 0 x 0 when the image
    // cannot be loaded or no bitmap of its size can be made.
    SIZE renderImage(const std::wstring& imagePath);
    static void paint(HWND window, const SplashWindow* splash);

    std::wstring imagePath_;
    bool shadow_;
    std::atomic<HWND>& messageOwner_;
    UniqueHandle thread_;
    DWORD threadId_ = 0;
    GdiObject bitmap_;
};

}  // namespace zelt
