#pragma once

// Internal to the SDL layer: includes SDL.

#include <SDL2/SDL.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sdl/picture_textures.h"
#include "platform/sdl/raster_jobs.h"
#include "platform/ui/draw_list.h"

namespace platform {

// The later frames of sequences that a scene plays only now and then (a title after a big
// win, the jackpot's, a character flying by), kept by folder. A scene would hold every frame
// of all of them from its first frame; instead a folder's frames are made on worker threads
// when one of its pictures is drawn, which is well before playback reaches the next frame,
// and dropped again once none of them has been drawn for a while. A frame drawn before its
// worker is done is waited for, so it is never drawn from a stand-in nor made on the frame
// thread. A panel prepared ahead is such a folder of its own, made only while its scene says it
// may show soon.
class LaterPictures {
 public:
  explicit LaterPictures(SDL_Renderer* renderer) : r_(renderer) {}
  ~LaterPictures() { clear(); }
  LaterPictures(const LaterPictures&) = delete;
  LaterPictures& operator=(const LaterPictures&) = delete;

  // Forgets every folder (another scene), after the work under way has finished.
  void clear();
  // A picture of `folder` to make, as `job` says, once the folder is drawn or, for a panel
  // prepared ahead, while `soon` holds. The job's inputs (the SVG's bytes, pixels) belong to
  // the entry and must stay put.
  void add(const std::string& folder, std::shared_ptr<PictureTextures> entry, RasterJob job,
           std::shared_ptr<const ShowsSoon> soon = nullptr);
  // A picture the scene keeps ready that starts the later ones of its folder when drawn.
  void addStarter(const std::string& folder, std::shared_ptr<PictureTextures> entry);

  // What the renderer asks for to draw `picture` as `drawn` draws its own, with the entry the
  // result goes to; nothing when it cannot be made ahead (drawn in part, sliced, unreadable).
  using JobFor = std::function<std::optional<std::pair<std::shared_ptr<PictureTextures>, RasterJob>>(
      const Picture& picture, const DrawCommand& drawn)>;
  // The sequences the list's images play (`DrawList::upcoming`), each made ahead as a folder
  // of its own at the size its image is drawn, once that size has held for two lists: a
  // sequence popping in passes many sizes, each for a list or so. Call before beforeDrawing.
  void addUpcoming(const DrawList& list, uint64_t frame, const JobFor& jobFor);

  // Once for each list drawn, before drawing it: starts the folders of the pictures it
  // draws, turns finished pictures into textures, waits for those it draws that are still
  // being made, and drops the folders not drawn in the last kIdleFrames lists.
  void beforeDrawing(const DrawList& list, uint64_t frame);

  // Pictures made so far, and those a list had to wait for.
  int made() const { return made_; }
  int waitedFor() const { return waited_; }
  // Folders whose later frames are held (or being made) now.
  size_t foldersHeld() const;

  // Lists drawn without a picture of a folder before its later frames are dropped.
  static constexpr uint64_t kIdleFrames = 30;

 private:
  struct Member {
    std::shared_ptr<PictureTextures> entry;
    RasterJob job;  // its result moves to the entry when taken
  };
  struct Folder {
    std::vector<Member> members;
    std::shared_ptr<const ShowsSoon> soon;
    std::vector<std::shared_ptr<PictureTextures>> starters;
    uint64_t lastDrawn = 0;
    bool held = false;  // started, and not dropped since
    // The work under way: the jobs of the members (by index) not yet taken.
    std::vector<RasterJob> jobs;
    std::vector<size_t> jobMember;
    std::vector<bool> taken;
    std::thread worker;
    std::mutex m;
    std::condition_variable ready;
    std::vector<size_t> finished;  // jobs done, not yet taken
    bool working = false;          // the worker has not finished every job
  };

  // Index of the folder of that name, made when new.
  size_t folderNamed(const std::string& name);
  // Starts the folders of the pictures `list` draws and takes what they need.
  void drawing(const DrawList& list, uint64_t frame);
  void start(Folder& f);
  // Makes textures of the finished jobs; with `need`, first waits for that member's job.
  void take(Folder& f, const PictureTextures* need);
  void finish(Folder& f);
  void drop(Folder& f);
  // Whether a folder makes `entry` as `job` would.
  bool makesAlready(const PictureTextures& entry, const RasterJob& job) const;
  // Records that `entry` is in that folder.
  void note(PictureTextures& entry, size_t folder);

  SDL_Renderer* r_;
  // Sequences met in lists, by first picture, length and drawn size: the list they were last
  // drawn in, and those made folders of.
  using SequenceKey = std::tuple<const Picture*, size_t, int, int>;
  std::map<SequenceKey, uint64_t> sequencesSeen_;
  std::set<SequenceKey> sequencesAdded_;
  std::vector<std::string> names_;
  std::vector<std::unique_ptr<Folder>> folders_;
  int made_ = 0;
  int waited_ = 0;
  long takenPixels_ = 0;  // of finished pictures turned into textures for the list being drawn
};

}  // namespace platform
