// The output mirror's log and the message made of it: any bytes are read without a crash, the
// file gives what the bytes give, the output is never more than the ring, and a failed end's
// message is never empty after "The emulator said:", holds no control character and stays a few
// kilobytes long.
#include "fuzzsupport.h"

#include "catalogue/emulatortext.h"
#include "platform/dosname.h"
#include "platform/mirrorlog.h"

using namespace Qt::Literals::StringLiterals;
using namespace kivrel;

namespace {

// The game's name at its longest in a message, its "…" included.
constexpr qsizetype kMostName = kMostQuotedLineCharacters + 1;
// The quote at its longest: the lines, each one's line end, and the count of the rest.
constexpr qsizetype kMostQuote = kMostQuotedCharacters + kMostQuotedLineCharacters + kMostQuotedLines + 60;

void checkMessage(const EmulatorEnd &end)
{
    const std::optional<QuotingText> message = gameEndText(u"\"Pac-Man\" (pacman)"_s, end);
    fuzz::require(message.has_value(), "a failed end makes no message");
    const std::optional<QString> text = message->joined();
    fuzz::require(text->size() <= kMostName + kMostQuote + 120, "the message is longer than a few kilobytes");
    const qsizetype said = text->indexOf(u"The emulator said:\n\n"_s);
    if (said >= 0)
        fuzz::require(text->size() > said + 20, "nothing follows \"The emulator said:\"");
    for (const QChar c : *text)
        fuzz::require(c == u'\n' || !isControl(c), "the message holds a control character");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const EmulatorEnd end = readMirrorLog(bytes);
    fuzz::require(end.output.size() <= kMirrorLogRingBytes, "more output than the ring holds");
    fuzz::require(!end.exitCode || (*end.exitCode >= 0 && *end.exitCode <= 255), "an exit code DOS cannot give");
    fuzz::require(end.exitCode || end.output.isEmpty() || bytes.size() >= kMirrorLogHeaderBytes,
                  "output without a header");

    fuzz::World &world = fuzz::World::get();
    const QString file = world.emuHost(u"KVMIRROR.LOG"_s);
    world.write(file, data, size);
    const EmulatorEnd read = readMirrorLogFile(file);
    const EmulatorEnd window =
        readMirrorLog(bytes.first(qMin(bytes.size(), kMirrorLogHeaderBytes + kMirrorLogRingBytes)));
    fuzz::require(read.exitCode == window.exitCode && read.output == window.output &&
                      read.outputCut == window.outputCut,
                  "the file reads otherwise than its bytes");

    // The message for the same output after a failed end, whatever code the log holds; and the
    // raw bytes as the emulator's whole output.
    checkMessage(EmulatorEnd{1, end.output, end.outputCut});
    checkMessage(EmulatorEnd{255, bytes.toByteArray(), size % 2 == 1});
    return 0;
}
