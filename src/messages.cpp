/*
 * Turns the results of a search, its proof and the replies into finished lines of text, and prints
 * none of them itself. Enum values pick the wording: small helpers return sentence fragments, and
 * the public functions join these with names and numbers through snprintf. Nearly every formatted
 * length passes through one helper, which keeps a message's size in step with the characters in
 * its buffer. Messages are returned by value and no state is shared, so the functions can be
 * called in any order, except that a key's names must be worked out before a progress line can
 * show them.
 */
#include "messages.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "certificate.hpp"
#include "failure.hpp"

namespace regula_falsi {

namespace {

// Takes what snprintf reports of the text it wrote into `message`: its
// length, or less when the text did not fit.
void written(Message& message, int length) {
    // snprintf returns the length the whole text would have had, not what it stored, so a long
    // text must not set the size directly. With a capacity of 512, a return of 511 is kept as it
    // is, while 512 or 600 becomes 511, the characters left before the terminating zero. A
    // negative return means an error and gives an empty text.
    message.size = length < 0 ? 0
                   : static_cast<std::size_t>(length) < Message::capacity
                       ? static_cast<std::size_t>(length)
                       : Message::capacity - 1;
}

// The fragment follows the value's name and a space in reply_line, so it starts with its verb and
// has no punctuation of its own.
const char* fault_text(Fault fault) {
    switch (fault) {
    case Fault::not_a_number:
        return "is not a number";
    case Fault::out_of_range:
        return "is out of range";
    case Fault::out_of_range_and_not_a_number:
        return "is out of range and not a number";
    }
    // The switch has no default, so a compiler can warn when a new enumerator lacks a text; this
    // return serves only a value that matches no case.
    return "";
}

// Completes "the root printed ..." in unproven_line. Doubt::none gives an empty fragment.
const char* doubt_text(Doubt doubt) {
    switch (doubt) {
    case Doubt::not_a_number:
        return "is not a number";
    case Doubt::infinite:
        return "is infinite";
    case Doubt::outside_interval:
        return "lies outside the interval";
    case Doubt::not_bracketed:
        return "is not bracketed by a change of sign of f";
    case Doubt::not_proven:
        return "is not proven";
    case Doubt::none:
        break;
    }
    return "";
}

// Each text brings its own ": ", because unproven_line appends it with nothing in between.
// Cause::none is empty, so that the line then ends cleanly after the doubt.
const char* cause_text(Cause cause) {
    switch (cause) {
    case Cause::f_not_a_number_at_an_end:
        return ": f is not a number at an end";
    case Cause::same_sign_at_both_ends:
        return ": f has the same sign at both ends";
    case Cause::factor_outside_zero_to_one:
        return ": the relaxation factor is outside (0, 1]";
    case Cause::criteria_not_below_one:
        return ": the convergence criteria is not below 1";
    case Cause::rounded_past_an_end:
        return ": the secant step rounded it past an end";
    case Cause::no_real_root_within:
        return ": the real f has no root within criteria * |b - a| of it";
    case Cause::proof_undecided:
        return ": the proof could not decide whether the real f has a root within criteria * "
               "|b - a| of it";
    case Cause::none:
        break;
    }
    return "";
}

// The system's words are copied into the message at once, so the result does not depend on
// strerror's own storage, which a later call may overwrite.
Message errno_line(const char* what, int error) {
    Message m;
    written(m, std::snprintf(m.chars, sizeof m.chars, "%s: %s", what, std::strerror(error)));
    return m;
}

}  // namespace

// The texts are fixed, down to the missing space after "iterations,", the
// double spaces, and the line breaks that some have and others lack.
Message outcome_message(const Solution& solution) {
    Message m;
    // Cases with a constant text only set this pointer and share the copy at the end; the two that
    // show a count format it and return early.
    const char* fixed = "";
    switch (solution.outcome) {
    case Outcome::root_at_a:
        fixed = "\nNo iterations,root was at lower range value\n";
        break;
    case Outcome::root_at_b:
        fixed = "\nNo iterations, root was at upper range value\n";
        break;
    case Outcome::converged:
    case Outcome::exact_zero:
        // The two outcomes differ only in the leading line break: convergence has it, an exact
        // zero does not.
        written(m, std::snprintf(m.chars, sizeof m.chars,
                                 solution.outcome == Outcome::converged
                                     ? "\nModified Regula Falsi Method used %d iterations."
                                     : "Modified Regula Falsi Method used %d iterations.",
                                 static_cast<int>(solution.iterations)));
        return m;
    case Outcome::no_sign_change:
        fixed =
            "The function doesn't cross the x-axis in this interval."
            "Root will be set to zero.  Try again.";
        break;
    case Outcome::iteration_limit:
        fixed = "Excessive iterations.  Root set to zero.";
        break;
    }
    const std::size_t size = std::strlen(fixed);
    // The extra byte is the terminating zero, so that chars also works as a C string; size leaves
    // it out.
    std::memcpy(m.chars, fixed, size + 1);
    m.size = size;
    return m;
}

// A NaN's sign bit is the hardware's accident (x86 sets it, others do not),
// so a NaN root prints without it, as "nan", on every machine.
Message root_line(double root) {
    Message m;
    // fabs clears the sign bit, which printf could otherwise show as "-nan". Any other root keeps
    // its sign.
    written(m, std::snprintf(m.chars, sizeof m.chars, "\nroot is %lf",
                             std::isnan(root) ? std::fabs(root) : root));
    return m;
}

// 1.5, 0.1, 1e-300 and 1.23e+05, not 1.5000000000000000.  A NaN has no sign
// worth showing.
Message shortest(double value) {
    Message m;
    // A NaN equals nothing, itself included, so the loop below would never find a match for it and
    // would end with whatever printf makes of its sign.
    if (std::isnan(value)) {
        written(m, std::snprintf(m.chars, sizeof m.chars, "nan"));
        return m;
    }
    int length = 0;
    // Tries one digit more each time until the text reads back as the same value. 123000 gives
    // "1e+05", then "1.2e+05", then "1.23e+05", which matches and stops the loop. Seventeen
    // significant digits are enough for any binary64 number, so the last round matches at the
    // latest. Infinities and zeros match in the first round.
    for (int digits = 1; digits <= 17; ++digits) {
        length = std::snprintf(m.chars, sizeof m.chars, "%.*g", digits, value);
        if (std::strtod(m.chars, nullptr) == value) {
            break;
        }
    }
    written(m, length);
    return m;
}

Message decimal(std::int32_t value) {
    Message m;
    // The cast gives "%d" the int it requires, whichever type stands behind int32_t.
    written(m, std::snprintf(m.chars, sizeof m.chars, "%d", static_cast<int>(value)));
    return m;
}

// The sequel selects the sentence, and the fault only fills in what was wrong. Where the input
// ended there was no reply to judge, so those two sentences use neither the fault nor the stored
// value. For example, "a", not_a_number, counts_as_stored and "1.5" give "the reply for a is not a
// number; it counts as 1.5".
Message reply_line(const char* name, Fault fault, Sequel sequel, const char* stored) {
    const char* what = fault_text(fault);
    const char* value = stored != nullptr ? stored : "0";
    Message m;
    int length = 0;
    switch (sequel) {
    case Sequel::counts_as_stored:
        length = std::snprintf(m.chars, sizeof m.chars, "the reply for %s %s; it counts as %s",
                               name, what, value);
        break;
    case Sequel::rest_goes_on:
        length = std::snprintf(m.chars, sizeof m.chars,
                               "the reply for %s %s; it counts as %s, and the rest of it goes "
                               "to the next prompt",
                               name, what, value);
        break;
    case Sequel::later_values_zero:
        // With a stored value, this reply and the later ones count as different things and must be
        // named apart; without one they all count as 0, and a single clause covers them.
        length = stored != nullptr
                     ? std::snprintf(m.chars, sizeof m.chars,
                                     "the reply for %s %s; it counts as %s and every later "
                                     "value as 0",
                                     name, what, stored)
                     : std::snprintf(m.chars, sizeof m.chars,
                                     "the reply for %s %s; it and every later value count as 0",
                                     name, what);
        break;
    case Sequel::input_ended:
        length = std::snprintf(m.chars, sizeof m.chars,
                               "the input ended before the reply for %s; it counts as 0", name);
        break;
    case Sequel::input_ended_with_later_values:
        length = std::snprintf(m.chars, sizeof m.chars,
                               "the input ended before the reply for %s; it and every later "
                               "value count as 0",
                               name);
        break;
    }
    written(m, length);
    return m;
}

Message unproven_line(const Certificate& certificate, double a, double b) {
    // Stays empty for every other doubt, so the final format can always include it. At most it
    // holds two values of 30 characters and 5 of punctuation, which fits in 80 with the
    // terminating zero.
    char interval[80] = "";
    if (certificate.doubt == Doubt::outside_interval) {
        const Interval given = between(a, b);
        // No real is longer than 24 characters in its shortest form.
        std::snprintf(interval, sizeof interval, " [%.30s, %.30s]", shortest(given.low).chars,
                      shortest(given.high).chars);
    }
    Message m;
    written(m,
            std::snprintf(m.chars, sizeof m.chars, "the root printed %s%s%s",
                          doubt_text(certificate.doubt), interval, cause_text(certificate.cause)));
    return m;
}

Message failure_line(const Explanation& explanation, double convergence_criteria,
                     double relaxation_factor) {
    const int n = static_cast<int>(explanation.iteration);
    // A cause that shows a number is formatted here, while a constant one is only pointed to by
    // `fixed`. Each case sets one of the two, and the last step prefers `fixed` when it is not
    // null; a new case must therefore not set both.
    char cause[256] = "";
    const char* fixed = nullptr;
    switch (explanation.failure) {
    case Failure::none:
        break;
    case Failure::f_not_a_number_at_an_end:
        fixed = "f is not a number at an end";
        break;
    case Failure::ends_equal:
        fixed = "the ends are equal";
        break;
    case Failure::same_sign_at_both_ends:
        fixed = "f has the same sign at both ends";
        break;
    case Failure::factor_outside_zero_to_one:
        fixed = "the relaxation factor is outside (0, 1]";
        break;
    case Failure::f_not_a_number_at_the_estimate:
        std::snprintf(cause, sizeof cause, "f is not a number at the estimate of iteration %d", n);
        break;
    case Failure::estimate_has_the_sign_of_both:
        std::snprintf(cause, sizeof cause,
                      "f at the estimate of iteration %d has the sign of both stored values", n);
        break;
    case Failure::no_step_allowed:
        fixed = "max iterations allows no step";
        break;
    case Failure::criteria_not_positive:
        // The Message that shortest returns is a temporary that lives until the end of this full
        // expression, so its chars may be used as an argument here but must not be kept in a
        // pointer for later. The same holds for the cases below.
        std::snprintf(cause, sizeof cause, "no width is below a convergence criteria of %.30s",
                      shortest(convergence_criteria).chars);
        break;
    case Failure::spacing_above_criteria:
        fixed =
            "the interval cannot get narrower than the convergence criteria, as binary64 "
            "numbers near the root are farther apart";
        break;
    case Failure::factor_made_stored_zero:
        std::snprintf(cause, sizeof cause,
                      "the relaxation factor %.30s made the stored value of f 0",
                      shortest(relaxation_factor).chars);
        break;
    case Failure::estimates_stopped_moving:
        std::snprintf(cause, sizeof cause,
                      "with a relaxation factor of %.30s the estimates stopped moving at iteration "
                      "%d",
                      shortest(relaxation_factor).chars, n);
        break;
    case Failure::search_repeated:
        std::snprintf(cause, sizeof cause,
                      "with a relaxation factor of %.30s the search repeated itself every %d "
                      "iterations from iteration %d",
                      shortest(relaxation_factor).chars, static_cast<int>(explanation.period), n);
        break;
    case Failure::more_iterations_may_reach_it:
        // Here the iteration number serves as the count of iterations done, not as the place where
        // something happened.
        std::snprintf(cause, sizeof cause, "none within %d iterations; more may reach the criteria",
                      n);
        break;
    }
    Message m;
    written(m, std::snprintf(m.chars, sizeof m.chars, "no root found: %s",
                             fixed != nullptr ? fixed : cause));
    return m;
}

// Builds the caret form first and derives the long name from it. Key 3 gives "^C" and "Ctrl-C";
// 0x7f gives "^?" for both, and 0x83 gives "M-^C" for both.
KeyName key_name(unsigned char key) {
    // Zeroing both arrays matters twice: the early return leaves two empty names, and the copies
    // below bring no terminating zero of their own.
    KeyName name{};
    // Where the terminal has no such key, the character is 0 (or 0xff on
    // some systems).
    if (key == 0 || key == 0xff) {
        return name;
    }
    const bool meta = key >= 0x80;
    const auto low = static_cast<unsigned char>(key & 0x7f);
    // As stty shows it: "^" and the letter for a control character, "^?"
    // for DEL, "M-" before a byte with the high bit set.
    char shown[8] = {};
    std::size_t size = 0;
    if (meta) {
        shown[size++] = 'M';
        shown[size++] = '-';
    }
    if (low < 0x20 || low == 0x7f) {
        shown[size++] = '^';
        // Adding '@' (0x40) maps 1 to 'A' and 3 to 'C'. DEL needs its own case, as 0x7f + 0x40
        // would leave ASCII.
        shown[size++] = low == 0x7f ? '?' : static_cast<char>(low + '@');
    } else {
        shown[size++] = static_cast<char>(low);
    }
    // At most four characters, as in "M-^C", so the eight bytes always keep a zero at the end.
    std::memcpy(name.short_name, shown, size);
    if (!meta && low < 0x20) {
        // A control key by the name on the keyboard.
        std::memcpy(name.long_name, "Ctrl-", 5);
        name.long_name[5] = static_cast<char>(low + '@');
    } else {
        std::memcpy(name.long_name, shown, size);
    }
    return name;
}

Message progress_text(std::int32_t done, std::int32_t limit, double relative_width,
                      const KeyName* key, long room) {
    const int n = static_cast<int>(done);
    const int of = static_cast<int>(limit);
    const double width = std::fabs(relative_width);
    // The null test must come first, as it guards the read of the name. A key with empty names is
    // treated like no key at all.
    const bool named = key != nullptr && key->long_name[0] != '\0';
    Message m;
    // Goes from the longest form to the shortest and returns the first that fits. For 12 of 100,
    // width 0.5 and "Ctrl-C" the forms take 56, 36, 23 and 9 characters: a room of 40 gets the
    // second, a room of 20 the last, and a room of 8 none.
    for (int form = 0; form < 4; ++form) {
        int length = 0;
        if (named) {
            length =
                form == 0 ? std::snprintf(m.chars, sizeof m.chars,
                                          "iteration %d of %d, relative width %.3g; %s stops it", n,
                                          of, width, key->long_name)
                : form == 1
                    ? std::snprintf(m.chars, sizeof m.chars, "iteration %d of %d; %s stops it", n,
                                    of, key->long_name)
                : form == 2
                    ? std::snprintf(m.chars, sizeof m.chars, "%d/%d; %s stops it", n, of,
                                    key->long_name)
                    : std::snprintf(m.chars, sizeof m.chars, "%d/%d %s", n, of, key->short_name);
        } else if (form == 2) {
            // Without a key to name, this form would be the same bare "12/100" as the last one.
            continue;
        } else {
            length =
                form == 0   ? std::snprintf(m.chars, sizeof m.chars,
                                            "iteration %d of %d, relative width %.3g", n, of, width)
                : form == 1 ? std::snprintf(m.chars, sizeof m.chars, "iteration %d of %d", n, of)
                            : std::snprintf(m.chars, sizeof m.chars, "%d/%d", n, of);
        }
        written(m, length);
        // A failed snprintf leaves size 0, which would pass as fitting, so the length is tested
        // too. The size is cast to long, rather than the room to an unsigned type, so that a
        // negative room fits nothing instead of turning into a huge one.
        if (length > 0 && static_cast<long>(m.size) <= room) {
            return m;
        }
    }
    // The buffer still holds the last form tried, so the characters are cleared along with the
    // size.
    m.chars[0] = '\0';
    m.size = 0;
    return m;
}

Message read_error_line(int error) { return errno_line("read error", error); }

Message write_error_line(int error) { return errno_line("write error", error); }

Message proof_library_line(const char* why) {
    Message m;
    // `why` may be of any length; an overlong one is cut at the end of the buffer, and the size
    // follows the cut.
    written(m, std::snprintf(m.chars, sizeof m.chars, "the proof's library could not be opened: %s",
                             why));
    return m;
}

}  // namespace regula_falsi
