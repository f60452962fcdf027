<?xml version="1.0" encoding="UTF-8"?>
<!-- Colour-ramp presets offered by the colour dialog. Each ramp holds stops
     of val (percent of the coloured object's value range: 0 = its minimum,
     100 = its maximum) and a colour r, g, b (0-255). -->
<colour_ramps>
  <ramp name="Greys">
    <stop val="0" r="0" g="0" b="0"/>
    <stop val="100" r="255" g="255" b="255"/>
  </ramp>
  <ramp name="Rainbow">
    <stop val="0" r="0" g="0" b="255"/>
    <stop val="25" r="0" g="255" b="255"/>
    <stop val="50" r="0" g="255" b="0"/>
    <stop val="75" r="255" g="255" b="0"/>
    <stop val="100" r="255" g="0" b="0"/>
  </ramp>
  <ramp name="Terrain">
    <stop val="0" r="36" g="100" b="50"/>
    <stop val="30" r="120" g="170" b="70"/>
    <stop val="55" r="225" g="210" b="130"/>
    <stop val="80" r="140" g="90" b="50"/>
    <stop val="100" r="250" g="250" b="250"/>
  </ramp>
  <ramp name="Blue - White - Red">
    <stop val="0" r="33" g="102" b="172"/>
    <stop val="50" r="247" g="247" b="247"/>
    <stop val="100" r="178" g="24" b="43"/>
  </ramp>
  <ramp name="Heat">
    <stop val="0" r="0" g="0" b="0"/>
    <stop val="33" r="200" g="0" b="0"/>
    <stop val="66" r="255" g="200" b="0"/>
    <stop val="100" r="255" g="255" b="220"/>
  </ramp>
  <ramp name="Sea depth">
    <stop val="0" r="8" g="29" b="88"/>
    <stop val="50" r="34" g="94" b="168"/>
    <stop val="100" r="199" g="233" b="180"/>
  </ramp>
</colour_ramps>
