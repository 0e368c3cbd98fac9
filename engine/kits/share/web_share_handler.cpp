#include "engine/kits/share/web_share_handler.h"

#include <emscripten/emscripten.h>

#include "engine/core/log.h"
#include "engine/kits/share/share_request.h"

namespace {

// Returns 1 when the share sheet was asked, 2 when the text went to the clipboard, 0 for neither.
// The picture is read from the game's files; a browser that cannot share files gets the text alone.
// The body is the page's script, not C++: the formatter leaves it alone.
// clang-format off
EM_JS(int, snapmireWebShare, (const char* subject, const char* text, const char* picture), {
    const title = UTF8ToString(subject), body = UTF8ToString(text), path = UTF8ToString(picture);
    if (navigator.share) {
        const data = {title : title, text : body};
        if (path) {
            try {
                const bytes = FS.readFile(path);
                const file = new File([bytes], path.split("/").pop(), {type : "image/png"});
                if (navigator.canShare && navigator.canShare({files : [file]})) data.files = [file];
            } catch (e) {
            }
        }
        navigator.share(data).catch(function() {});
        return 1;
    }
    if (body && navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(body).catch(function() {});
        return 2;
    }
    return 0;
});
// clang-format on

}  // namespace

namespace engine {

bool WebShareHandler::start(const ShareRequest& request) {
    if (request.action().empty()) {
        Log::error("share request refused: it has no action");
        return false;
    }
    Log::info(request.describe());
    const std::string* subject = request.extra(kExtraSubject);
    const std::string* text = request.extra(kExtraText);
    const std::string* stream = request.extra(kExtraStream);
    int how = snapmireWebShare(subject ? subject->c_str() : "", text ? text->c_str() : "",
                               stream ? stream->c_str() : "");
    if (how == 1) Log::info("share: handed to the browser's share sheet");
    if (how == 2) Log::info("share: the text is on the clipboard");
    return true;
}

}  // namespace engine
