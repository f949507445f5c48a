#pragma once

// Qt takes the first thread that uses it (makes a QObject, asks for its
// current thread) as its main thread for as long as that thread lives,
// whether or not an application exists yet. An application made on another
// thread meanwhile is one Qt calls foreign: it warns "QApplication was not
// created in the main() thread", what Qt keeps for its main thread no longer
// applies to the application's (its application-wide event filters, for
// one, see none of its events), and the window may take no typed input.
// Qt notes that first thread without a lock: two threads that use Qt for the
// first time at once may both take the place, the later one keeping it. So
// the claim is certain only when no other thread exists yet.

// Makes the calling thread Qt's main thread. Call it first in main, before
// anything starts a thread.
void claimQtMainThread();

// Whether the calling thread is the one the application lives in and Qt
// treats as its main thread. False without an application.
bool isQtMainThread();

// Ends the process with a fatal message unless isQtMainThread(). Call it on
// the thread that has just made the application.
void requireQtMainThread();
