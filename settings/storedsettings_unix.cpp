#include "settings/storedsettings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace settings {

namespace {

constexpr std::string_view kOrganisation = "Quorvane";
constexpr std::string_view kApplication = "Quorvane";
constexpr std::size_t kLargestFile = 1 << 20; // far beyond what the programs write

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

// A relative folder is taken from the working folder, as Qt does.
std::string absolute(const std::string &folder)
{
    if (folder.empty() || folder.front() == '/')
        return folder;
    std::string working(4096, '\0');
    if (!getcwd(working.data(), working.size()))
        return folder;
    working.resize(working.find('\0'));
    return working + "/" + folder;
}

// The files QSettings reads, in the order it looks for a key in them: the user's file of the
// application, the user's file of the organisation, then those two in each folder of the
// system's configuration.
std::vector<std::string> settingsFiles()
{
    std::string user = environment("XDG_CONFIG_HOME");
    if (user.empty()) {
        const std::string home = environment("HOME");
        user = (home.empty() ? std::string("/") : home) + "/.config";
    }
    std::vector<std::string> systemFolders;
    const std::string dirs = environment("XDG_CONFIG_DIRS");
    for (std::size_t from = 0; from <= dirs.size() && !dirs.empty();) {
        const std::size_t colon = std::min(dirs.find(':', from), dirs.size());
        if (colon > from)
            systemFolders.push_back(absolute(dirs.substr(from, colon - from)));
        from = colon + 1;
    }
    if (systemFolders.empty())
        systemFolders.push_back("/etc/xdg");
    const std::string application =
        "/" + std::string(kOrganisation) + "/" + std::string(kApplication) + ".conf";
    const std::string organisation = "/" + std::string(kOrganisation) + ".conf";
    std::vector<std::string> files{absolute(user) + application, absolute(user) + organisation};
    for (const std::string &folder : systemFolders)
        files.push_back(folder + application);
    for (const std::string &folder : systemFolders)
        files.push_back(folder + organisation);
    return files;
}

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// A value as written in the file, read as QVariant::toBool reads what QSettings makes of it:
// a text is off when it is empty, "0" or "false" in any case; a list (a comma outside quotes)
// and "@Invalid()" are off. Nothing for the other "@" forms, which the programs never write.
std::optional<bool> switchOf(std::string_view written)
{
    std::string text;
    bool quoted = false;
    bool list = false;
    std::size_t kept = 0; // text up to here is kept even if blanks follow it
    for (std::size_t i = 0; i < written.size(); ++i) {
        const char c = written[i];
        if (c == '"') {
            quoted = !quoted;
            kept = text.size();
        } else if (c == '\\' && i + 1 < written.size()) {
            const char next = written[++i];
            text += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
            kept = text.size();
        } else if (!quoted && c == ';') {
            break;
        } else if (!quoted && c == ',') {
            list = true;
        } else {
            text += c;
            if (quoted || (c != ' ' && c != '\t'))
                kept = text.size();
        }
    }
    text.resize(kept);
    if (list)
        return false;
    if (!text.empty() && text.front() == '@' && written.front() == '@') {
        if (text.starts_with("@@"))
            text.erase(0, 1);
        else if (text == "@Invalid()")
            return false;
        else
            return std::nullopt;
    }
    std::string lowered = text;
    for (char &c : lowered)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return !(lowered.empty() || lowered == "0" || lowered == "false");
}

// The last value the file gives key, section by section as QSettings' INI form has them.
std::optional<std::string> valueIn(const std::string &file, std::string_view key)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string content;
    content.resize(kLargestFile);
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<std::size_t>(in.gcount()));
    std::string_view text = content;
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::string section;
    std::optional<std::string> found;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = trimmed(text.substr(from, end - from));
        from = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            section = std::string(
                line.substr(1, close == std::string_view::npos ? line.size() - 1 : close - 1));
            if (section == "General")
                section.clear();
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string name(trimmed(line.substr(0, equals)));
        if (name.find_first_of("/\\") != std::string::npos)
            continue; // QSettings writes a group as its section, and reads it only so
        if ((section.empty() ? name : section + "/" + name) == key)
            found = std::string(trimmed(line.substr(equals + 1)));
    }
    return found;
}

} // namespace

std::optional<bool> storedSwitch(std::string_view key)
{
    for (const std::string &file : settingsFiles())
        if (std::optional<std::string> value = valueIn(file, key))
            return value->empty() ? std::optional<bool>(false) : switchOf(*value);
    return std::nullopt;
}

} // namespace settings
