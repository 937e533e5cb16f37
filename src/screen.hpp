// The three standard streams as the user sees them: the replies come in,
// the dialogue goes out, and the diagnostics go out beside it.
#ifndef REGULA_FALSI_SCREEN_HPP
#define REGULA_FALSI_SCREEN_HPP

#include <sys/types.h>  // ssize_t

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "reading.hpp"

namespace regula_falsi {

// The errno of the first failure of each of the dialogue's streams, or 0
// while it has none.  The end of input and a reply that is no number are no
// failures of the stream.
struct StreamErrors {
    int read = 0;   // see Replies::read_error
    int write = 0;  // the dialogue's writes, its close included
};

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

    // Where the replies are read from, and where a failed read is kept.
    Replies replies() { return {replies_, errors_.read}; }

    // Writes a text of the dialogue and flushes it, so that a prompt is on
    // the screen before the read that follows it waits.
    void show(std::string_view text);

    // One diagnostic line: "regula-falsi: ", `text` and a line break.
    void report(const char* text);

    // Whether a progress line can be drawn: standard error is a terminal,
    // whose type is known and can move the cursor, and which the screen
    // could open again for a line of its own.
    bool shows_progress() const { return line_ >= 0; }
    // Draws the progress line of a search, or draws it again, where the
    // cursor is, in the longest form that the columns left on its row
    // hold, leaving the cursor where it was.  Nothing is drawn in the
    // background, where no form fits, where the width of the terminal or
    // the cursor's column is unknown, or once a line has been typed during
    // the search.  It never waits for the terminal.  The next text or
    // diagnostic erases it first, and so does a signal that ends or stops
    // the program while it is drawn.
    void progress(std::int32_t done, std::int32_t limit, double relative_width);
    // Takes the progress line off the screen, leaving the cursor where it
    // was before it was drawn.
    void erase_progress();

    // Closes the dialogue's stream, which can still fail, for instance on
    // a file system that reports a full disk only then, and the stream that
    // follows the terminal's echo, where there is one.
    void close_dialogue();
    // How the streams fared; the write error is final once the dialogue's
    // stream is closed.
    const StreamErrors& errors() const { return errors_; }

private:
    static ssize_t read_echoed(void* cookie, char* buffer, std::size_t size);

    // Where the cursor is on standard error's terminal, after what was
    // written to it and echoed by it.
    void advance(std::string_view text);
    // Opens the terminal again for the progress line, where one can be
    // drawn, and notes how the signals stood when the program started.
    void open_line();

    std::FILE* replies_;
    std::FILE* dialogue_;
    std::FILE* diagnostics_;
    bool owns_replies_ = false;  // the stream that follows the terminal's echo
    bool shared_ = false;
    bool at_line_start_ = true;
    // Whether the dialogue and the replies' echo reach standard error's
    // terminal.
    bool dialogue_on_terminal_ = false;
    bool echo_on_terminal_ = false;
    // The cursor's column there, counted from the start of its line without
    // the terminal's wrapping, or -1 where it is not known.  The terminal
    // starts at the start of a line, after the command line's Enter.
    long column_ = 0;
    // Bytes typed ahead of the text last shown: the terminal echoed them
    // before it, so reading them moves no cursor.
    long typed_ahead_ = 0;
    // The terminal opened again for the progress line alone, or -1.
    int line_ = -1;
    // Whether the line may name the interrupt key: SIGINT was neither
    // ignored nor blocked when the program started.
    bool interrupt_key_works_ = false;
    bool search_begun_ = false;
    // Set once a line typed during the search has moved the cursor.
    bool line_typed_ = false;
    StreamErrors errors_;
};

}  // namespace regula_falsi

#endif
