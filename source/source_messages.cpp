#include "source/source_messages.hpp"

#include <algorithm>
#include <map>

#include "source/format_sections.hpp"

namespace vartomel {

std::string FormatMessage(const SourceMessage& message) {
    std::string out = message.file;
    if (message.at.Known()) {
        out += ':';
        out += std::to_string(message.at.line);
        if (message.at.column > 0) {
            out += ':';
            out += std::to_string(message.at.column);
        }
    }
    if (!message.where.empty()) {
        out += ": ";
        out += message.where;
    }
    out += message.severity == Severity::kError ? ": error: " : ": warning: ";
    out += message.text;
    const std::string_view section =
        message.section.empty() ? SectionOfFileName(message.file) : message.section;
    if (!section.empty()) {
        out += " (see ";
        out += format_section::kDocument;
        out += '#';
        out += section;
        out += ')';
    }
    return out;
}

std::string_view SectionOfFileName(std::string_view file) {
    const std::string_view name = file.substr(file.find_last_of('/') + 1);
    if (name == "world.yaml") return format_section::kAtAGlance;
    if (name == "help.txt" || name == "logo.txt") return format_section::kScreenFiles;
    return {};
}

void MessageLog::Error(const std::string& file, SourcePlace at, std::string text,
                       std::string_view section) {
    Add({Severity::kError, file, at, {}, std::move(text), section});
}

void MessageLog::Warning(const std::string& file, SourcePlace at, std::string text,
                         std::string_view section) {
    Add({Severity::kWarning, file, at, {}, std::move(text), section});
}

void MessageLog::Add(SourceMessage message) {
    if (message.severity == Severity::kError) {
        ++errors_;
        if (errors_ > kMaxErrors) {
            ++dropped_;
            return;
        }
    } else {
        ++warnings_;
        if (warnings_ > kMaxWarnings) {
            ++droppedWarnings_;
            return;
        }
    }
    messages_.push_back(std::move(message));
}

std::vector<const SourceMessage*> MessageLog::InReportOrder() const {
    std::map<std::string, std::size_t> fileOrder;
    for (const SourceMessage& message : messages_)
        fileOrder.emplace(message.file, fileOrder.size());
    std::vector<const SourceMessage*> sorted;
    for (const SourceMessage& message : messages_) sorted.push_back(&message);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const SourceMessage* a, const SourceMessage* b) {
                         if (a->cause != b->cause) return a->cause;
                         const std::size_t fa = fileOrder.at(a->file), fb = fileOrder.at(b->file);
                         if (fa != fb) return fa < fb;
                         if (a->at.line != b->at.line) return a->at.line < b->at.line;
                         return a->at.column < b->at.column;
                     });
    return sorted;
}

std::string MessageLog::Report() const {
    std::string out;
    for (const SourceMessage* message : InReportOrder()) {
        out += FormatMessage(*message);
        out += '\n';
    }
    if (dropped_ > 0) {
        out += "(";
        out += std::to_string(dropped_);
        out += " further errors are not shown)\n";
    }
    if (droppedWarnings_ > 0) {
        out += "(";
        out += std::to_string(droppedWarnings_);
        out += " further warnings are not shown)\n";
    }
    return out;
}

}  // namespace vartomel
