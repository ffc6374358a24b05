/* The yardstick for the game's start-up: a trivial C program that shows a
   logo the way the game does (alternate screen, a line at the top, the prompt
   on row 50) and waits for a key. The benchmark starts it exactly as it
   starts the game and times both until the prompt is on the screen. */

#include <unistd.h>

int main(void) {
    static const char screen[] =
        "\033[?1049h\033[H\033[2JV A R T O M E L\033[50;1H"
        "Zm\xc3\xa1\xc4\x8dkni kl\xc3\xa1vesu pro pokra\xc4\x8dov\xc3\xa1n\xc3\xad.";
    static const char leave[] = "\033[?1049l";
    char key;
    if (write(STDOUT_FILENO, screen, sizeof screen - 1) < 0) return 1;
    if (read(STDIN_FILENO, &key, 1) < 0) return 1;
    if (write(STDOUT_FILENO, leave, sizeof leave - 1) < 0) return 1;
    return 0;
}
