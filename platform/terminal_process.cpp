/*
 * Prepares the process for curses and reports whether the player asked to quit. The locale and
 * terminal type functions stand alone and throw when the terminal cannot be used. The quit
 * handlers work through gQuitSignal: Install clears it, NoteQuitSignal writes it and QuitNoted
 * reads it, while Restore brings back the saved actions.
 */
#include "platform/terminal_process.hpp"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vartomel {

// ---- locale ----

namespace {

// nl_langinfo describes the locale now in force, so this is asked after setlocale.
bool CodesetIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

void UseUtf8Locale() {
    std::setlocale(LC_ALL, "");
    if (CodesetIsUtf8()) return;
    if (std::setlocale(LC_ALL, "C.UTF-8") != nullptr && CodesetIsUtf8()) return;
    throw std::runtime_error(
        "the terminal needs a UTF-8 locale, and neither the one set in the environment nor "
        "C.UTF-8 is available; set LANG or LC_ALL to a UTF-8 locale");
}

// ---- terminfo ----
// term.h turns every capability name (cursor_normal, lines, columns, ...)
// into a macro; this part of the file uses no such names of its own.

void CheckTerminalType() {
    int status = 0;
    // With a non-null status, setupterm returns an error; given a null one it would print a
    // message and exit the process.
    if (setupterm(nullptr, STDOUT_FILENO, &status) == OK) {
        del_curterm(cur_term);
        return;
    }
    const char* term = std::getenv("TERM");
    const std::string name = term != nullptr && *term != '\0' ? term : "(unset)";
    throw std::runtime_error(
        status == -1 ? "no terminfo database found for the terminal type " + name
                     : "unknown terminal type " + name + "; set TERM to the terminal's type");
}

void ShowNormalCursor() noexcept {
    // Terminfo marks a cancelled string capability with the pointer -1, which putp must not read.
    if (cursor_normal != nullptr && cursor_normal != reinterpret_cast<char*>(-1))
        putp(cursor_normal);
}

// ---- quit signals ----

namespace {

// The one thing a handler may touch.
volatile std::sig_atomic_t gQuitSignal = 0;

extern "C" void NoteQuitSignal(int signalNumber) {
    gQuitSignal = signalNumber;
}

}  // namespace

void QuitSignalHandlers::Install() {
    // Cleared before the first sigaction, so a signal that arrives during the loop is kept.
    gQuitSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        // Restore must come before another Install, or previous_ would take NoteQuitSignal itself
        // for the replaced action.
        sigaction(kSignals[i], &action, &previous_[i]);
    }
    installed_ = true;
}

void QuitSignalHandlers::Restore() noexcept {
    if (!installed_) return;
    installed_ = false;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &previous_[i], nullptr);
    }
}

bool QuitSignalHandlers::QuitNoted() const noexcept {
    return gQuitSignal != 0;
}

}  // namespace vartomel
