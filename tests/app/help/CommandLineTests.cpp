/*
 * Checks how a list of arguments becomes an exit code, text for output or error, and the paths to
 * open. The tests go through one helper that fixes the program path and version, so the expected
 * texts can be exact.
 */
#include <gtest/gtest.h>

#include "shell/CommandLine.h"

namespace {

CommandLine parse(QStringList arguments) {
    // The program's own path goes first, as in argv; no expected path list below contains it.
    arguments.prepend("/usr/bin/quillory");
    return CommandLine::parse(arguments, "1.2.3");
}

TEST(CommandLine, HelpAndVersionAnswerAndEnd) {
    for (const char* help : {"--help", "-h", "-?"}) {
        // The path beside the option shows that help is still answered when there is something to
        // open.
        const CommandLine line = parse({help, "notes.md"});
        EXPECT_EQ(line.exitCode, 0) << help;
        EXPECT_TRUE(line.output.startsWith("Usage: quillory [options] [PATH[:LINE]…]")) << line.output.toStdString();
        EXPECT_TRUE(line.error.isEmpty());
    }
    for (const char* version : {"--version", "-v"}) {
        const CommandLine line = parse({version});
        EXPECT_EQ(line.exitCode, 0);
        EXPECT_EQ(line.output, "Quillory 1.2.3\n");
    }
    // The toolkit's options stay out of the help.
    EXPECT_FALSE(parse({"--help"}).output.contains("platform"));
}

TEST(CommandLine, AnUnknownOptionIsAUsageError) {
    // "--version=2" gives a value to a flag, and "-platform" ends the list without the value it
    // takes.
    for (const char* wrong : {"--bogus", "-x", "--version=2", "-platform"}) {
        const CommandLine line = parse({wrong});
        EXPECT_EQ(line.exitCode, CommandLine::usageError) << wrong;
        EXPECT_TRUE(line.output.isEmpty());
        EXPECT_TRUE(line.error.startsWith("quillory: ")) << line.error.toStdString();
        EXPECT_TRUE(line.error.contains("quillory --help")) << line.error.toStdString();
    }
}

TEST(CommandLine, PathsPassAndTheToolkitsOptionsAreLeftToIt) {
    struct Case {
        QStringList arguments;
        QStringList paths;
    };
    // ":12" stays part of the path here. "offscreen" is consumed as the value of "-platform", and
    // after "--" even "--help" is a path.
    const Case cases[] = {
        {{}, {}},
        {{"notes.md:12", "folder"}, {"notes.md:12", "folder"}},
        {{"-platform", "offscreen", "a.md"}, {"a.md"}},
        {{"-style=fusion", "-reverse", "a.md"}, {"a.md"}},
        {{"--", "-dash.md", "--help"}, {"-dash.md", "--help"}},
        {{"노트.md"}, {"노트.md"}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.arguments);
        EXPECT_FALSE(line.exitCode) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.paths, c.paths) << c.arguments.join(u' ').toStdString();
    }
}

}  // namespace
