/*
 * Connects sources and listeners in the scene to the mixer's voices. Playing a source starts a
 * voice and lists the source here; OnFrameEnd then advances its clock, ends what has run its
 * length and sends fresh gains for the current positions and volumes. Clips played without a
 * source sit in _free and keep the gains they started with. Sources find the system through their
 * host and do nothing audible when there is none.
 */
#include "platform/stage/audio/AudioSystem.h"

#include "platform/stage/audio/AudioListener.h"
#include "platform/stage/audio/AudioSource.h"
#include "platform/stage/scene/GameObject.h"
#include "platform/stage/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Stage
{

AudioSystem::AudioSystem(Host& host, IAudioDevice* device) : _host(host), _device(device ? device : &_silent)
{
    // If the device fails to open, the silent one takes its place, so the rest of the class can
    // use _device without a check.
    if (!_device->Open(_mixer))
    {
        Log::Warning("no sound device could be opened; sound stays silent");
        _device = &_silent;
        _silent.Open(_mixer);
    }
    BindHost(&host, this);
    host.AddSystem(this);
}

AudioSystem::~AudioSystem()
{
    _host.RemoveSystem(this);
    _device->Close();
    // Listed sources forget their voices, so IsPlaying turns false once the mixer is gone.
    for (auto* s : _sources) s->_voice = 0;
    UnbindHost();
}

void AudioSystem::SetMasterVolume(float volume) { _master = std::clamp(volume, 0.0f, 1.0f); }

void AudioSystem::Add(AudioSource* s)
{
    // Play and PlayOneShot both add the source; a second entry would advance its clocks twice a
    // frame.
    if (std::find(_sources.begin(), _sources.end(), s) == _sources.end()) _sources.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { _sources.erase(std::remove(_sources.begin(), _sources.end(), s), _sources.end()); }

// The listener enabled last is the ear; without one it is the origin, with right along +x. Pan is
// the sine of the angle to the side: 0 leaves both ears at full gain, 0.5 gives left 0.5 and right
// 1, and 1 silences the left. Ahead and behind sound alike.
void AudioSystem::Gains(const glm::vec3& position, float gain, float& left, float& right) const
{
    glm::vec3 ear(0.0f);
    glm::vec3 rightDir(1.0f, 0.0f, 0.0f);
    if (!_listeners.empty())
    {
        const Transform& t = _listeners.back()->GetTransform();
        ear = t.Position();
        rightDir = t.Right();
    }
    const glm::vec3 d = position - ear;
    const float len = glm::length(d);
    const float pan = len > 1e-4f ? std::clamp(glm::dot(d / len, rightDir), -1.0f, 1.0f) : 0.0f;
    left = gain * std::min(1.0f, 1.0f - pan);
    right = gain * std::min(1.0f, 1.0f + pan);
}

// Mixes the flat gain with the positional one. With base 0.8, blend 0.5, falloff 0.25 and the
// source fully to the right, left is 0.4 and right is 0.4 + 0.1 = 0.5. Mute only zeroes the gain,
// so the voice and its clock run on.
void AudioSystem::Gains(const AudioSource& s, float scale, float& left, float& right) const
{
    const float base = s.mute ? 0.0f : _master * s.Volume() * scale;
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (blend <= 0.0f)
    {
        left = right = base;
        return;
    }
    const glm::vec3 ear = _listeners.empty() ? glm::vec3(0.0f) : _listeners.back()->GetTransform().Position();
    const float distance = glm::length(s.GetTransform().Position() - ear);
    const float far = s.Falloff(distance);
    float pl, pr;
    Gains(s.GetTransform().Position(), base * far, pl, pr);
    left = base * (1.0f - blend) + pl * blend;
    right = base * (1.0f - blend) + pr * blend;
}

void AudioSystem::PlayClipAtPoint(AudioClipRef clip, const glm::vec3& position, float volume)
{
    if (!clip) return;
    // Read before the clip is moved into the mixer below, which leaves this pointer empty.
    const float length = clip->Length();
    float l, r;
    const float distance = glm::length(position - (_listeners.empty() ? glm::vec3(0.0f)
                                                                       : _listeners.back()->GetTransform().Position()));
    // Full gain up to distance 1, then its inverse: 0.25 at distance 4.
    const float fall = distance > 1.0f ? 1.0f / distance : 1.0f;
    Gains(position, _master * std::clamp(volume, 0.0f, 1.0f) * fall, l, r);
    if (auto id = _mixer.Start(std::move(clip), l, r, false)) _free.push_back({id, 0.0f, length});
}

void AudioSystem::PlayOneShot(AudioClipRef clip, float volume)
{
    if (!clip) return;
    const float length = clip->Length();
    const float g = _master * std::clamp(volume, 0.0f, 1.0f);
    if (auto id = _mixer.Start(std::move(clip), g, g, false)) _free.push_back({id, 0.0f, length});
}

void AudioSystem::OnFrameEnd()
{
    // Unscaled time, so sounds still end on time while game time is slowed or stopped.
    const float dt = static_cast<float>(_host.GetTime().unscaledDeltaTime);
    for (auto& f : _free) f.time += dt;
    for (auto& f : _free)
        if (f.time >= f.length) _mixer.Stop(f.voice);
    _free.erase(std::remove_if(_free.begin(), _free.end(), [](const Free& f) { return f.time >= f.length; }),
                _free.end());
    // Walks a copy, because Stop can take the source out of _sources during the loop.
    for (auto* s : std::vector<AudioSource*>(_sources))
    {
        if (s->_voice != 0 && !s->_paused)
        {
            s->_time += dt;
            // A source whose clip was cleared has length 0 here and is stopped, looping or not.
            const float length = s->clip ? s->clip->Length() : 0.0f;
            if (s->loop && length > 0.0f)
                s->_time = std::fmod(s->_time, length);
            else if (s->_time >= length)
                s->Stop();
        }
        // Shots age even while the source's own clip is paused.
        for (auto& shot : s->_shots) shot.time += dt;
        for (auto& shot : s->_shots)
            if (shot.time >= shot.length) _mixer.Stop(shot.voice);
        s->_shots.erase(std::remove_if(s->_shots.begin(), s->_shots.end(),
                                       [](const AudioSource::Shot& x) { return x.time >= x.length; }),
                        s->_shots.end());
        float l, r;
        if (s->_voice != 0)
        {
            Gains(*s, 1.0f, l, r);
            _mixer.SetGains(s->_voice, l, r);
        }
        for (auto& shot : s->_shots)
        {
            Gains(*s, shot.scale, l, r);
            _mixer.SetGains(shot.voice, l, r);
        }
    }
}

void AudioListener::OnEnable()
{
    // Added at the back, so this listener becomes the ear; when it is disabled, the one enabled
    // before it takes over again.
    if (auto* sys = AudioSystem::Of(&GetHost())) sys->_listeners.push_back(this);
}

void AudioListener::OnDisable()
{
    if (auto* sys = AudioSystem::Of(&GetHost()))
        sys->_listeners.erase(std::remove(sys->_listeners.begin(), sys->_listeners.end(), this), sys->_listeners.end());
}

AudioSystem* AudioSource::System() const { return AudioSystem::Of(&GetHost()); }

// NaN would pass through clamp unchanged, so non-finite volumes become 0.
void AudioSource::SetVolume(float volume) { _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

float AudioSource::Falloff(float distance) const
{
    // The limits keep minD above zero and maxD no smaller than minD, so neither formula divides by
    // zero. With distances 1 and 5, linear gives 0.75 at 2; logarithmic gives 0.5 there and holds
    // 0.2 from 5 on.
    const float minD = std::max(1e-3f, minDistance);
    const float maxD = std::max(minD, maxDistance);
    float fall = 1.0f;
    if (rolloff == AudioRolloff::Linear)
        fall = distance <= minD ? 1.0f : distance >= maxD ? 0.0f : 1.0f - (distance - minD) / (maxD - minD);
    else
        fall = minD / std::clamp(distance, minD, maxD);
    return fall;
}

void AudioSource::Awake()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::Play()
{
    AudioSystem* sys = System();
    if (sys == nullptr || !clip) return;
    if (_paused && _voice != 0)
    {
        UnPause();
        return;
    }
    // Ends the running voice first, so a restart does not leave two sounding. Shots are untouched.
    Stop();
    float l, r;
    sys->Gains(*this, 1.0f, l, r);
    _voice = sys->_mixer.Start(clip, l, r, loop);
    _time = 0.0f;
    if (_voice != 0) sys->Add(this);
}

void AudioSource::Stop()
{
    AudioSystem* sys = System();
    if (_voice != 0 && sys != nullptr) sys->_mixer.Stop(_voice);
    _voice = 0;
    _paused = false;
    _time = 0.0f;
    // While shots are still sounding the source stays listed, since OnFrameEnd must go on timing
    // and steering them.
    if (sys != nullptr && _shots.empty()) sys->Remove(this);
}

void AudioSource::Pause()
{
    AudioSystem* sys = System();
    if (_voice == 0 || _paused || sys == nullptr) return;
    sys->_mixer.SetPaused(_voice, true);
    _paused = true;
}

void AudioSource::UnPause()
{
    AudioSystem* sys = System();
    if (_voice == 0 || !_paused || sys == nullptr) return;
    sys->_mixer.SetPaused(_voice, false);
    _paused = false;
}

void AudioSource::PlayOneShot(AudioClipRef oneShot, float volumeScale)
{
    AudioSystem* sys = System();
    if (sys == nullptr || !oneShot) return;
    const float scale = std::clamp(volumeScale, 0.0f, 1.0f);
    float l, r;
    sys->Gains(*this, scale, l, r);
    const float length = oneShot->Length();
    if (auto id = sys->_mixer.Start(std::move(oneShot), l, r, false))
    {
        // The scale is kept because OnFrameEnd works the gains out anew each frame.
        _shots.push_back({id, 0.0f, length, scale});
        sys->Add(this);
    }
}

void AudioSource::OnDisable()
{
    AudioSystem* sys = System();
    if (sys != nullptr)
        for (auto& shot : _shots) sys->_mixer.Stop(shot.voice);
    // Emptied before Stop, which unlists a source only when it has no shots. The system holds
    // plain pointers, so the source must not stay listed.
    _shots.clear();
    Stop();
    if (sys != nullptr) sys->Remove(this);
}

// Running this after OnDisable is harmless: no voice or shot is left to stop.
void AudioSource::OnDestroy() { OnDisable(); }

} // namespace Stage
