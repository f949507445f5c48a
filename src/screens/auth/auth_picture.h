#pragma once

#include <QImage>

// The sign-in pages' background picture. It is decoded once, on a worker
// thread started early in the start-up, and shared by every sign-in page;
// a page that asks before the decoding is done waits for the rest of it.
class AuthPicture {
public:
    // Starts the decoding if it has not started (the application exists).
    static void preload();
    // The picture, or a null image when the file is missing or unreadable.
    static QImage image();
};
