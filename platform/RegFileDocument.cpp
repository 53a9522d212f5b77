/*
 * Keeps the text as a doubly linked list of lines stored by index in a vector, so lines can be
 * inserted and emptied without moving the indexes that places_ records for key sections and value
 * lines. The constructor parses once; apply then updates the tree and edits only the lines
 * concerned, and text() joins the list. After parse problems or on a blank text no list is built,
 * and text() formats the tree whole.
 */
#include "platform/RegFileDocument.h"

namespace platform {

namespace {

bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\r\n") == std::string_view::npos; }

} // namespace

void applyChange(RegistryTree& tree, const RegChange& change)
{
    switch (change.kind) {
    case RegChange::Kind::CreateKey:
        tree.create(change.path);
        break;
    case RegChange::Kind::SetValue:
        tree.create(change.path).setValue(change.value);
        break;
    case RegChange::Kind::DeleteValue:
        if (RegistryTree::Key* key = tree.find(change.path))
            key->deleteValue(change.value.name);
        break;
    case RegChange::Kind::DeleteKey:
        tree.remove(change.path);
        break;
    }
}

RegFileDocument::RegFileDocument(std::string_view text, std::string_view rootName) : root_(rootName)
{
    RegFileContents contents = parseRegFile(text, rootName);
    tree_ = std::move(contents.tree);
    problems_ = std::move(contents.problems);
    // Nothing worth keeping, or lines that were skipped: the file is written anew.
    whole_ = !problems_.empty() || isBlank(text);
    if (whole_)
        return;

    // Each line keeps its own "\n" (the last may have none), so joining the nodes gives the text
    // back byte for byte.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        Line line;
        line.text = text.substr(start, end - start);
        if (!lines_.empty()) {
            line.prev = lines_.size() - 1;
            lines_.back().next = lines_.size();
        }
        lines_.push_back(std::move(line));
        start = end;
    }
    head_ = 0;
    tail_ = lines_.size() - 1;
    // The first line's ending becomes the one used for new lines; when the first line has no
    // ending, "\n" stays.
    if (std::string end = lineEndOf(0); !end.empty())
        lineEnd_ = end;

    // Parser line indexes serve as node indexes directly, which holds because no node has been
    // inserted yet. Places come in file order, so a value's key line has already opened a section:
    // a key line at 3 with values at 4 and 5 gives the section {3, 5}.
    for (const RegFilePlace& p : contents.places) {
        Place& place = places_[p.key];
        if (!p.isValue) {
            place.sections.push_back({p.first, p.last});
            continue;
        }
        // A value belongs to the section its key opened last.
        place.sections.back().last = p.last;
        place.values[p.valueName].push_back({p.first, p.last});
    }
}

void RegFileDocument::apply(const RegChange& change)
{
    if (whole_) {
        applyChange(tree_, change);
        return;
    }
    switch (change.kind) {
    case RegChange::Kind::CreateKey:
        // A key already in the tree, whether named in the file or only implied by a key line below
        // it, gets no new line.
        if (!tree_.find(change.path))
            addSection(tree_.create(change.path), change.path);
        break;
    case RegChange::Kind::SetValue:
        setValue(change);
        break;
    case RegChange::Kind::DeleteValue:
        deleteValue(change);
        break;
    case RegChange::Kind::DeleteKey:
        deleteKey(change);
        break;
    }
}

void RegFileDocument::setValue(const RegChange& change)
{
    RegistryTree::Key& key = tree_.create(change.path);
    key.setValue(change.value);
    const RegValue& stored = *key.value(change.value.name);
    const std::string line = formatRegValue(stored);
    Place& place = places_[&key];
    if (auto it = place.values.find(stored.name); it != place.values.end()) {
        // The line read last is the one that counts; earlier ones stay as written.
        Span& span = it->second.back();
        const std::string end = lineEndOf(span.last);
        clear(span);
        lines_[span.first].text = line + end;
        span.last = span.first;
        return;
    }
    // A key that no line names gets a new section at the end; otherwise the value goes after the
    // last line of its latest section, which then grows to include it.
    Span& section = place.sections.empty() ? addSection(key, change.path) : place.sections.back();
    section.last = insertAfter(section.last, line + lineEnd_);
    place.values[stored.name].push_back({section.last, section.last});
}

void RegFileDocument::deleteValue(const RegChange& change)
{
    RegistryTree::Key* key = tree_.find(change.path);
    if (!key)
        return;
    key->deleteValue(change.value.name);
    auto place = places_.find(key);
    if (place == places_.end())
        return;
    auto it = place->second.values.find(change.value.name);
    if (it == place->second.values.end())
        return;
    // Every line that set the value goes, not only the last, because an earlier one would
    // otherwise count again when the file is read.
    for (const Span& span : it->second)
        clear(span);
    place->second.values.erase(it);
}

void RegFileDocument::deleteKey(const RegChange& change)
{
    RegistryTree::Key* key = change.path.empty() ? nullptr : tree_.find(change.path);
    if (!key)
        return;
    // A recursive lambda that is passed itself as self. It clears the sections of the key and of
    // every key below it before the tree drops them, while their addresses still match places_.
    auto forget = [this](const RegistryTree::Key& gone, auto& self) -> void {
        if (auto place = places_.find(&gone); place != places_.end()) {
            for (const Span& section : place->second.sections) {
                clear(section);
                // With the blank line that closed it, so no gap of two is left.
                size_t after = lines_[section.last].next;
                if (after != kNone && isBlank(lines_[after].text) && !lines_[after].text.empty())
                    lines_[after].text.clear();
            }
            places_.erase(place);
        }
        for (const auto& [name, sub] : gone.subKeys)
            self(*sub, self);
    };
    forget(*key, forget);
    tree_.remove(change.path);
    // A key that only a key line below it named must still be named in the file.
    const std::vector<std::string> parentPath(change.path.begin(), change.path.end() - 1);
    RegistryTree::Key* parent = tree_.find(parentPath);
    // For a file naming only [R\A\B], deleting A\B leaves A in the tree but in no line, so [R\A]
    // is added; the root never gets a section.
    if (parent && !parentPath.empty() && !named(*parent))
        addSection(*parent, parentPath);
}

RegFileDocument::Span& RegFileDocument::addSection(const RegistryTree::Key& key, const std::vector<std::string>& path)
{
    // Emptied nodes at the end are skipped to find the last real line, and a blank separator is
    // added only when that line has text.
    size_t last = tail_;
    while (last != kNone && lines_[last].text.empty())
        last = lines_[last].prev;
    if (last != kNone && !isBlank(lines_[last].text))
        insertAfter(tail_, lineEnd_);
    const size_t at = insertAfter(tail_, formatRegKeyLine(root_, tree_.storedNames(path)) + lineEnd_);
    Place& place = places_[&key];
    place.sections.push_back({at, at});
    return place.sections.back();
}

bool RegFileDocument::named(const RegistryTree::Key& key) const
{
    if (auto place = places_.find(&key); place != places_.end() && !place->second.sections.empty())
        return true;
    for (const auto& [name, sub] : key.subKeys)
        if (named(*sub))
            return true;
    return false;
}

void RegFileDocument::clear(Span span)
{
    // Follows next links, so first must come at or before last in the list; a one-line span clears
    // just that node.
    for (size_t i = span.first;; i = lines_[i].next) {
        lines_[i].text.clear();
        if (i == span.last)
            break;
    }
}

size_t RegFileDocument::insertAfter(size_t line, std::string text)
{
    // The file's last line may have no line end of its own, or only the "\r" of one.
    std::string& before = lines_[line].text;
    // A last line "x\r" gets "\n" and a last line "x" gets lineEnd_, so the new line starts on a
    // line of its own.
    if (!before.empty() && before.back() == '\r')
        before += '\n';
    else if (!before.empty() && before.back() != '\n')
        before += lineEnd_;
    const size_t at = lines_.size();
    Line fresh;
    fresh.text = std::move(text);
    fresh.prev = line;
    fresh.next = lines_[line].next;
    lines_.push_back(std::move(fresh));
    // The node sits at the vector's end but is linked after line; with no next node it becomes the
    // new tail.
    if (lines_[at].next == kNone)
        tail_ = at;
    else
        lines_[lines_[at].next].prev = at;
    lines_[line].next = at;
    return at;
}

std::string RegFileDocument::lineEndOf(size_t line) const
{
    const std::string& text = lines_[line].text;
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        return "\r\n";
    return !text.empty() && text.back() == '\n' ? "\n" : "";
}

std::string RegFileDocument::text() const
{
    if (whole_)
        return formatRegFile(tree_, root_);
    std::string out;
    for (size_t i = head_; i != kNone; i = lines_[i].next)
        out += lines_[i].text;
    return out;
}

} // namespace platform
