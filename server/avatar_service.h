#pragma once

#include <string>

#include "server/form_values.h"
#include "server/reply.h"
#include "server/server_config.h"
#include "server/store.h"

namespace server {

// "uploadPNG.php": the part "fileUpload" becomes the device's picture, whatever file name
// it came with, when it is a JPEG of sensible size; the answer is exactly "Done". Checked
// in order: machine, device, file part, size, picture.
Reply avatarUpload(const Form& form, Store& store, const ServerConfig& config);

// "avatars/<game>/<key>.jpg": the picture stored under that key. A device's picture is the
// same under every machine the server serves.
Reply avatarDownload(const std::string& game, const std::string& key, Store& store,
                     const ServerConfig& config);

}  // namespace server
