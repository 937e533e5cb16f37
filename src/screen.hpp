// The three standard streams as the user sees them: the replies come in,
// the dialogue goes out, and the diagnostics go out beside it.
#ifndef REGULA_FALSI_SCREEN_HPP
#define REGULA_FALSI_SCREEN_HPP

#include <sys/types.h>  // ssize_t

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <string_view>

namespace regula_falsi {

// The one owner of where the cursor is.  When standard output and
// standard error are one terminal, or one file or pipe, a diagnostic must
// not run on from a prompt or from the root line, so it then begins with a
// line break wherever the cursor is not at the start of a line.  Everything that
// reaches that screen therefore goes through here: the dialogue's texts,
// the diagnostics, and (through the replies stream) the lines that the
// terminal echoes as the user types them.
class Screen {
public:
    // The process's own standard streams.  When standard output and
    // standard error are one terminal, file or pipe, a diagnostic keeps to
    // a line of its own; when standard input is one too, the replies are read through a
    // stream that follows what the terminal echoes.
    Screen();
    // Given streams that share nothing, as in tests.
    Screen(std::FILE* replies, std::FILE* dialogue, std::FILE* diagnostics);
    // The replies stream can point back at this object.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    Screen(Screen&&) = delete;
    Screen& operator=(Screen&&) = delete;

    // Where the replies are read from.
    std::FILE* replies() const { return replies_; }

    // Writes a text of the dialogue and flushes it, so that a prompt is on
    // the screen before the read that follows it waits.
    void show(std::string_view text);
    // The same for a text that `print` writes to the stream it is given;
    // `print` returns whether that text ended a line.
    template <class Print>
    void show_printed(Print print);

    // One diagnostic line: "regula-falsi: ", `text` and a line break.
    void report(const char* text);

    // Closes the dialogue's stream, which can still fail, for instance on
    // a file system that reports a full disk only then.
    void close_dialogue();
    // The errno of the first failure to write the dialogue, or 0.
    int write_error() const { return write_error_; }

private:
    static ssize_t read_echoed(void* cookie, char* buffer, std::size_t size);
    void flush_dialogue(bool ends_a_line);

    std::FILE* replies_;
    std::FILE* dialogue_;
    std::FILE* diagnostics_;
    bool shared_ = false;
    bool at_line_start_ = true;
    int write_error_ = 0;
};

template <class Print>
void Screen::show_printed(Print print) {
    errno = 0;
    const bool ends_a_line = print(dialogue_);
    flush_dialogue(ends_a_line);
}

}  // namespace regula_falsi

#endif
