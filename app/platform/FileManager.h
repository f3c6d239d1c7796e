#pragma once

class QString;

// The desktop's file manager.
class FileManager {
public:
    // Shows the file or folder at `path` selected in a file manager window: the freedesktop FileManager1
    // service when the session offers one, else the containing folder opened with its default application.
    static void reveal(const QString& path);
};
