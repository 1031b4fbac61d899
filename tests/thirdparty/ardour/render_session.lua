-- Runs inside Ardour's headless Lua session tool: builds a session with one
-- stereo track playing IN_LEFT/IN_RIGHT (mono float files) as a region that
-- starts LEAD frames in, the plug-in first on the track with the given
-- parameters, and exports [0, LEAD + FRAMES) from the master bus.
--   render_session.lua DIR BLOCK IN_LEFT IN_RIGHT LEAD FRAMES PRESET_ID OUT_DIR INDEX=VALUE...
-- INDEX is the plug-in's parameter index, VALUE normalised (0 .. 1).
io.stdout:setvbuf("no")

local dir, block, inLeft, inRight = arg[1], tonumber(arg[2]), arg[3], arg[4]
local lead, frames, presetId, outDir = tonumber(arg[5]), tonumber(arg[6]), arg[7], arg[8]
local params = {}
for i = 9, #arg do
  local index, value = arg[i]:match("^(%d+)=([%d.]+)$")
  assert(index, "bad parameter setting " .. arg[i])
  params[#params + 1] = { tonumber(index), tonumber(value) }
end

local rate = 48000
local superclockPerSample = 282240000 // rate -- session files count time in superclock ticks

local function basename(path) return path:match("([^/]+)/*$") end
local name = basename(dir) -- the host names the session's folders after its directory

local function fail(message) error("render_session: " .. message, 0) end

local function readFile(path, mode)
  local f = assert(io.open(path, mode))
  local data = f:read("a")
  f:close()
  return data
end

local function writeFile(path, mode, data)
  local f = assert(io.open(path, mode))
  f:write(data)
  f:close()
end

-- A session with the track and the plug-in; returns the track's playlist id.
local function createSession()
  if not AudioEngine:set_backend("None (Dummy)", "", "") then fail("no dummy audio backend") end
  AudioEngine:set_buffer_size(block)
  local session = create_session(dir, name, rate)
  if not session then fail("cannot create the session") end
  if session:get_block_size() ~= block then fail("the engine runs blocks of " .. session:get_block_size()) end
  local track = session:new_audio_track(2, 2, nil, 1, "guitar", ARDOUR.PresentationInfo.max_order,
                                        ARDOUR.TrackMode.Normal, true):front()
  local plugin = ARDOUR.LuaAPI.new_plugin(session, "Ostrabel", ARDOUR.PluginType.LXVST, "")
  if plugin:isnil() then fail("the host does not know the plug-in (not scanned?)") end
  track:add_processor_by_index(plugin, 0, nil, true)
  local playlistId = track:playlist():to_stateful():id():to_s()
  session:save_state("", false, false, false, false, false)
  close_session()
  return playlistId
end

-- The input as the track's one region, written into the session file (the
-- headless tool has no import), with fades off so that it plays unchanged.
local function addRegion(playlistId)
  local audioFiles = dir .. "/interchange/" .. name .. "/audiofiles"
  local sources = {}
  for i, input in ipairs({ inLeft, inRight }) do
    writeFile(audioFiles .. "/" .. basename(input), "wb", readFile(input, "rb"))
    -- The host rejects a source without its capture and take fields.
    sources[i] = string.format('<Source name="%s" type="audio" flags="" id="%d" captured-for="" take-id="" ' ..
                               'channel="0" origin="" gain="1"/>', basename(input), 900000 + i)
  end
  local region = string.format(
    '<Region name="input" start="a0" length="a%d@a%d" envelope-active="0" fade-in-active="0" fade-out-active="0" ' ..
    'scale-amplitude="1" id="900003" type="audio" source-0="900001" source-1="900002" master-source-0="900001" ' ..
    'master-source-1="900002" channels="2"/>', frames * superclockPerSample, lead * superclockPerSample)

  local path = dir .. "/" .. name .. ".ardour"
  local xml, count = readFile(path, "r"):gsub("<Sources/>", "<Sources>\n" .. table.concat(sources, "\n") ..
                                             "\n</Sources>", 1)
  if count ~= 1 then fail("no empty source list in the session file") end
  xml, count = xml:gsub('(<Playlist id="' .. playlistId .. '"[^>]-)/>',
                        function(open) return open .. ">\n" .. region .. "\n</Playlist>" end, 1)
  if count ~= 1 then fail("no empty playlist " .. playlistId .. " in the session file") end
  xml = xml:gsub('<Option name="use%-region%-fades" value="1"/>', '<Option name="use-region-fades" value="0"/>')
  writeFile(path, "w", xml)
end

local function loadAndExport()
  local session = load_session(dir, name)
  if not session then fail("cannot load the session") end
  local track = session:route_by_name("guitar"):to_track()
  if track:playlist():n_regions() ~= 1 then fail("the region did not load") end
  local plugin = track:nth_plugin(0)
  if plugin:isnil() then fail("the plug-in did not load") end
  for _, p in ipairs(params) do ARDOUR.LuaAPI.set_processor_param(plugin, p[1], p[2]) end
  track:panner_shell():set_bypassed(true) -- the track's two channels straight to the master's two
  track:input():disconnect_all(nil)
  -- The host connects a new track's outputs from a thread of its own, so the
  -- saved session may lack them: connect them here, one to one.
  local master = session:master_out()
  for i = 0, 1 do
    local from, to = track:output():audio(i), master:input():audio(i)
    if not from:connected_to(to:name()) and from:connect(to:name()) ~= 0 then
      fail("cannot connect the track to the master bus")
    end
  end
  ARDOUR.LuaAPI.usleep(1000000) -- process cycles apply the settings, the butler reads the region
  for _, p in ipairs(params) do
    print(string.format("parameter %d = %.4f", p[1], ARDOUR.LuaAPI.get_processor_param(plugin, p[1])))
  end

  local export = session:simple_export()
  export:set_folder(outDir)
  export:set_name("render")
  export:set_range(0, lead + frames)
  if not export:set_preset(presetId) then fail("no export preset " .. presetId) end
  if not export:run_export() then fail("the export failed") end
  print("exported")
end

local ok, message = pcall(function()
  addRegion(createSession())
  loadAndExport()
end)
close_session() -- the tool exits after a script error only once no session is open
if not ok then error(message, 0) end
